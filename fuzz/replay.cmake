# Included by tests/CMakeLists.txt: the replay main and the fuzz entries in the
# ordinary (GCC) build, so test_fuzz runs every corpus and crasher file.
if(TARGET test_fuzz)
  target_sources(test_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/FuzzEntries.cpp)
  target_include_directories(test_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_compile_definitions(test_fuzz PRIVATE ZDL_FUZZ_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus")
  if(NOT TARGET fuzz_replay)
    add_executable(fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp ${PROJECT_SOURCE_DIR}/fuzz/FuzzEntries.cpp)
    target_include_directories(fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
    target_link_libraries(fuzz_replay PRIVATE zdlcore)
  endif()
endif()
