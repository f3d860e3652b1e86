# Plays the world-screen replays through the executable from a prepared save and checks the stored
# progress afterwards: the bought level open, the carrots paid, the scroll position kept.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/data/prefs.json [=[{"entries": {
  "level1isUnlocked": {"t": "int", "v": 1}, "level1isBeaten": {"t": "int", "v": 1},
  "level2isUnlocked": {"t": "int", "v": 1}, "level2isBeaten": {"t": "int", "v": 1},
  "level3isUnlocked": {"t": "int", "v": 1}, "level3isBeaten": {"t": "int", "v": 1},
  "lastUnlockedLevelNumber": {"t": "int", "v": 3}, "coins": {"t": "int", "v": 30}}, "version": 1}]=])
function(play replay frames out)
  execute_process(
    COMMAND ${EXE} --scene LevelSelectScene --headless --frames ${frames} --seed 7
            --replay ${replay} --data-dir ${WORK}/data --log ${WORK}/${out}.log
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 100)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "novaraider exited with ${rc} (${out})")
  endif()
  file(READ ${WORK}/${out}.log log)
  foreach(line "FOund ANchor3 tagged Item" "RightArrow" "StartWave currentWave=3 LevelManager.levelNo=4")
    string(FIND "${log}" "${line}" at)
    if(at LESS 0)
      message(FATAL_ERROR "the ${out} log lacks \"${line}\":\n${log}")
    endif()
  endforeach()
endfunction()

# First visit: buy level 4 and play into it; second visit: launch the now open level again.
play(${REPLAY_DIR}/world_buy.nrinput 1500 buy)
file(READ ${WORK}/data/prefs.json prefs)
string(JSON scroll ERROR_VARIABLE err GET "${prefs}" entries lastWorldSelectScrollYPos v)
if(NOT err)
  message(FATAL_ERROR "a bought level stored the scroll position:\n${prefs}")
endif()
play(${REPLAY_DIR}/world_launch.nrinput 1500 launch)

file(READ ${WORK}/data/prefs.json prefs)
foreach(pair "level4isUnlocked=1" "lastUnlockedLevelNumber=4" "coins=20" "level3isBeaten=1" "level4isBeaten=1")
  string(REPLACE "=" ";" kv "${pair}")
  list(GET kv 0 key)
  list(GET kv 1 want)
  string(JSON value ERROR_VARIABLE err GET "${prefs}" entries ${key} v)
  if(err OR NOT value EQUAL want)
    message(FATAL_ERROR "${key} is not ${want} in the preferences:\n${prefs}")
  endif()
endforeach()
string(JSON scroll ERROR_VARIABLE err GET "${prefs}" entries lastWorldSelectScrollYPos v)
if(err)
  message(FATAL_ERROR "the scroll position was not stored:\n${prefs}")
endif()
message(STATUS "world replay: level 4 bought and launched, scroll position ${scroll} kept")
