# Copies the data folders of assets/ (JSON scenes, templates, settings, animations) to the build.
foreach(sub scenes templates settings anim)
  if(EXISTS ${SRC}/${sub})
    file(COPY ${SRC}/${sub} DESTINATION ${DST})
  endif()
endforeach()
