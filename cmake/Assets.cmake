# Game assets made at build time from the text sources in assets/: SVG art rasterised by rsvg-convert and packed
# into atlases, sound effects and music synthesised to WAV, and the fonts copied. Everything lands in
# ${CMAKE_BINARY_DIR}/assets/ (art/, sfx/, music/, fonts/); the target nr_assets builds it all.
# Include after Project.cmake and the platform folder: the tools link nr_options and platform. Including it again
# does nothing (tests/tools includes it when the top level has not yet).
include_guard(GLOBAL)
get_filename_component(NR_ASSET_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(NR_ASSET_SRC ${NR_ASSET_ROOT}/assets)
set(NR_ASSET_OUT ${CMAKE_BINARY_DIR}/assets)
set(NR_ASSET_WORK ${CMAKE_BINARY_DIR}/asset_work)

add_subdirectory(${NR_ASSET_ROOT}/tools ${CMAKE_BINARY_DIR}/tools)

set(nr_asset_outputs)

# Art: every SVG of art/sprites/ goes into the atlas "sprites"; art/backgrounds/ become single PNGs, since
# tiled layers need their own textures to wrap.
find_program(NR_RSVG_CONVERT rsvg-convert)
if(NOT NR_RSVG_CONVERT)
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): the art is not built")
else()
  file(MAKE_DIRECTORY ${NR_ASSET_WORK}/sprites ${NR_ASSET_OUT}/art/backgrounds)
  file(GLOB nr_sprite_svgs CONFIGURE_DEPENDS ${NR_ASSET_SRC}/art/sprites/*.svg)
  list(SORT nr_sprite_svgs)
  set(nr_sprite_pngs)
  foreach(svg ${nr_sprite_svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(png ${NR_ASSET_WORK}/sprites/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${NR_RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterising sprite ${name}" VERBATIM)
    list(APPEND nr_sprite_pngs ${png})
  endforeach()
  set(nr_pivots ${NR_ASSET_SRC}/art/pivots.txt)
  add_custom_command(OUTPUT ${NR_ASSET_OUT}/art/sprites.json ${NR_ASSET_OUT}/art/sprites_0.png
    COMMAND atlaspack --out ${NR_ASSET_OUT}/art --name sprites --max 2048 --padding 2 --pivots ${nr_pivots}
            ${nr_sprite_pngs}
    DEPENDS atlaspack ${nr_sprite_pngs} ${nr_pivots}
    COMMENT "Packing the sprite atlas" VERBATIM)
  list(APPEND nr_asset_outputs ${NR_ASSET_OUT}/art/sprites.json ${NR_ASSET_OUT}/art/sprites_0.png)

  file(GLOB nr_bg_svgs CONFIGURE_DEPENDS ${NR_ASSET_SRC}/art/backgrounds/*.svg)
  foreach(svg ${nr_bg_svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(png ${NR_ASSET_OUT}/art/backgrounds/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${NR_RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterising background ${name}" VERBATIM)
    list(APPEND nr_asset_outputs ${png})
  endforeach()
endif()

# Sound effects and music: one WAV for each parameter or note file.
file(MAKE_DIRECTORY ${NR_ASSET_OUT}/sfx ${NR_ASSET_OUT}/music ${NR_ASSET_OUT}/fonts)
file(GLOB nr_sfx_files CONFIGURE_DEPENDS ${NR_ASSET_SRC}/sfx/*.sfx)
foreach(src ${nr_sfx_files})
  get_filename_component(name ${src} NAME_WE)
  set(wav ${NR_ASSET_OUT}/sfx/${name}.wav)
  add_custom_command(OUTPUT ${wav} COMMAND sfxsynth ${src} ${wav} DEPENDS sfxsynth ${src}
    COMMENT "Synthesising sound ${name}" VERBATIM)
  list(APPEND nr_asset_outputs ${wav})
endforeach()
file(GLOB nr_note_files CONFIGURE_DEPENDS ${NR_ASSET_SRC}/music/*.notes)
foreach(src ${nr_note_files})
  get_filename_component(name ${src} NAME_WE)
  set(wav ${NR_ASSET_OUT}/music/${name}.wav)
  add_custom_command(OUTPUT ${wav} COMMAND musicsynth ${src} ${wav} DEPENDS musicsynth ${src}
    COMMENT "Synthesising music ${name}" VERBATIM)
  list(APPEND nr_asset_outputs ${wav})
endforeach()

# Fonts from the system (Debian package fonts-dejavu-core).
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  set(src /usr/share/fonts/truetype/dejavu/${font})
  if(EXISTS ${src})
    add_custom_command(OUTPUT ${NR_ASSET_OUT}/fonts/${font}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${NR_ASSET_OUT}/fonts/${font}
      DEPENDS ${src} COMMENT "Copying font ${font}" VERBATIM)
    list(APPEND nr_asset_outputs ${NR_ASSET_OUT}/fonts/${font})
  else()
    message(WARNING "Font ${src} not found (Debian package fonts-dejavu-core)")
  endif()
endforeach()

add_custom_target(nr_assets ALL DEPENDS ${nr_asset_outputs})
