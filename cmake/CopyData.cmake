# Copies the data folders of assets/ (JSON scenes, templates, settings, animations) and the controller
# mappings to the build.
foreach(sub scenes templates settings anim gamecontrollerdb.txt)
  if(EXISTS ${SRC}/${sub})
    file(COPY ${SRC}/${sub} DESTINATION ${DST})
  endif()
endforeach()
