# Plays the win replay through the executable (headless, fixed seed, its own data folder) and checks
# what it leaves behind: the log file and the preferences file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${EXE} --scene GameScene --level 1 --headless --frames 3600 --seed 7
          --replay ${REPLAY} --data-dir ${WORK}/data --log ${WORK}/game.log
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "novaraider exited with ${rc}")
endif()

file(READ ${WORK}/game.log log)
foreach(line "StartWave currentWave=0 LevelManager.levelNo=1" "StartWave currentWave=1 LevelManager.levelNo=2"
             "StartWave currentWave=2 LevelManager.levelNo=3" "StartWave currentWave=3 LevelManager.levelNo=4"
             "novaraider: 3600 frames")
  string(FIND "${log}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the log lacks \"${line}\":\n${log}")
  endif()
endforeach()
string(FIND "${log}" "[error]" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "the log has errors:\n${log}")
endif()

file(READ ${WORK}/data/prefs.json prefs)
foreach(key level1isUnlocked level1isBeaten)
  string(JSON value ERROR_VARIABLE err GET "${prefs}" entries ${key} v)
  if(err OR NOT value EQUAL 1)
    message(FATAL_ERROR "${key} is not 1 in the preferences:\n${prefs}")
  endif()
endforeach()
message(STATUS "level 1 replay: log and preferences as expected")
