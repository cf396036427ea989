# The test suites' temporary folder, run as a script around every test run:
#   cmake -DFOLDER=<dir> -DMODE=prepare -P test_tmpdir.cmake   empties it before the tests;
#   cmake -DFOLDER=<dir> -DMODE=check -P test_tmpdir.cmake     fails, listing what is there,
#                                                              when a test left anything.
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
elseif(MODE STREQUAL "check")
  file(GLOB left LIST_DIRECTORIES true RELATIVE ${FOLDER} ${FOLDER}/* ${FOLDER}/.*)
  if(left)
    list(JOIN left "\n  " listed)
    message(FATAL_ERROR "The tests left these in their temporary folder ${FOLDER}:\n  ${listed}")
  endif()
else()
  message(FATAL_ERROR "MODE must be prepare or check")
endif()
