# SQLite for a target that has none of its own (the MinGW-w64 cross build on
# Debian): the amalgamation made from Debian's source package of SQLite by
# scripts/windows-sqlite.sh, kept in the build folder (sqlite/) after the
# first configure, and compiled here with the target's C compiler as
# SQLite::SQLite3. SQLite's own Win32 layer locks the history file.
set(KURAVEL_SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite)
execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-sqlite.sh ${KURAVEL_SQLITE_DIR}
    RESULT_VARIABLE kuravel_sqlite_result)
if(NOT kuravel_sqlite_result EQUAL 0)
    message(FATAL_ERROR "No SQLite for this target: scripts/windows-sqlite.sh failed")
endif()

enable_language(C)
add_library(kuravel_sqlite3 STATIC ${KURAVEL_SQLITE_DIR}/sqlite3.c)
target_include_directories(kuravel_sqlite3 SYSTEM PUBLIC ${KURAVEL_SQLITE_DIR})
# Loadable extensions are not used; SQLite's own code is compiled without
# this project's warnings, and without link-time optimisation (its objects
# link into optimised programs either way, and it is large).
target_compile_definitions(kuravel_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(kuravel_sqlite3 PRIVATE $<$<C_COMPILER_ID:GNU,Clang>:-w>)
set_target_properties(kuravel_sqlite3 PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
add_library(SQLite::SQLite3 ALIAS kuravel_sqlite3)
