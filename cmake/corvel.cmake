# Shared build settings of every Corvel Staff target.

add_library(corvel_options INTERFACE)
target_include_directories(corvel_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(corvel_options INTERFACE
  QT_NO_KEYWORDS
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER
  $<$<CONFIG:Release>:QT_NO_DEBUG_OUTPUT CORVEL_RELEASE>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Aggregate initialization value-initializes every member it leaves out, and the code's designated
  # initializers name only what differs from the defaults; GCC warns of each member left out that has
  # no default member initializer, even a QString or a std::optional.
  target_compile_options(corvel_options INTERFACE -fcoroutines -Wall -Wextra -Wno-unused-parameter
    -Wno-missing-field-initializers)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(corvel_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
endif()
if(MSVC)
  target_compile_options(corvel_options INTERFACE /utf-8 /permissive- /Zc:__cplusplus)
endif()
# The test build fails on a warning (CORVEL_WERROR, on in the "test" preset).
option(CORVEL_WERROR "Treat compiler warnings as errors" OFF)
if(CORVEL_WERROR AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(corvel_options INTERFACE -Werror)
endif()
# The sanitizers' checks cost most of a test build's compile time, so each kind of code keeps the
# checks that find its faults:
# - The platform layers and the stand-in (property CORVEL_EVERY_UB_CHECK), where the byte buffers
#   are, keep every check.
# - The app and the runner leave out three of UBSan's per-access checks, which cost about a quarter
#   of each compile: a null dereference still faults and AddressSanitizer reports it with its stack,
#   and that code does no pointer arithmetic or casts between pointer types.
# - Test code (property CORVEL_TEST_CODE: the test folders, their support, the gallery and the
#   benchmarks) keeps AddressSanitizer's heap checks and leaves out UBSan and the stack's guard
#   zones, which cost a third of a test folder's compile. The code under test is compiled with its
#   own checks; a test's own heap faults are still found.
if(CORVEL_SANITIZE)
  set(corvel_test_code "$<BOOL:$<TARGET_PROPERTY:CORVEL_TEST_CODE>>")
  set(corvel_every_check "$<BOOL:$<TARGET_PROPERTY:CORVEL_EVERY_UB_CHECK>>")
  target_compile_options(corvel_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    "$<${corvel_test_code}:-fno-sanitize=undefined;--param=asan-stack=0>"
    "$<$<NOT:$<OR:${corvel_test_code},${corvel_every_check}>>:-fno-sanitize=null,alignment,pointer-overflow>")
  target_link_options(corvel_options INTERFACE -fsanitize=address,undefined)
endif()

# A faster linker when the machine has one (mold, then lld); the test build links dozens of executables.
if(NOT MSVC AND NOT CMAKE_CROSSCOMPILING)
  find_program(CORVEL_MOLD mold)
  find_program(CORVEL_LLD ld.lld)
  if(CORVEL_MOLD)
    target_link_options(corvel_options INTERFACE -fuse-ld=mold)
  elseif(CORVEL_LLD)
    target_link_options(corvel_options INTERFACE -fuse-ld=lld)
  endif()
endif()

# Debug builds keep line tables only: enough for sanitizer reports and back traces, and far smaller
# objects to write and link than full debug information.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(corvel_options INTERFACE $<$<CONFIG:Debug>:-g1>)
endif()

# Every library the client stands on. The platform layers link only the modules each one uses
# (platform/CMakeLists.txt); the app and what links it get all of them.
add_library(corvel_deps INTERFACE)
target_link_libraries(corvel_deps INTERFACE
  corvel_options
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::WebSockets Qt6::Multimedia
  Qt6::Positioning Qt6::Concurrent Qt6::Svg
  QCoro6::Core QCoro6::Network QCoro6::WebSockets
  qt6keychain
  nlohmann_json::nlohmann_json
  PNG::PNG)

# The precompiled header: only single headers that nearly every file of the test build includes.
# The release build compiles without it (CORVEL_PCH=OFF), so a file that leaves out an include it
# needs fails to build there.
option(CORVEL_PCH "Use the shared precompiled header" OFF)
# The JSON value type comes with the declaration that the app holds its one compiled copy.
set(CORVEL_PCH_HEADERS <QString> <QObject> <QWidget> <QList> <QPointer> <QCoroTask> <nlohmann/json.hpp>
  ${PROJECT_SOURCE_DIR}/app/core/json/json_value_instance.h <memory> <functional> <optional> <vector>)

# corvel_use_pch(<target>): the shared precompiled header for <target>, when it is on. It is built once,
# by corvel_pch, and reused by every target whose compile flags match (they all take corvel_deps).
if(CORVEL_PCH)
  add_library(corvel_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(corvel_pch PRIVATE corvel_deps)
  target_precompile_headers(corvel_pch PRIVATE ${CORVEL_PCH_HEADERS})
endif()
# corvel_unity(<target>): compile <target>'s sources in batches (CORVEL_UNITY), sharing the parse of
# their common headers and, above all, the code emitted for the inline functions and templates they
# all use: at -O0 with the sanitizers each unit spends most of its time emitting its own copy of
# those. Batches of 32 cost about half the processor time of batches of 8. Files in one batch share
# a unit, and a batch takes neighbouring files of the target in path order, across folders: a
# file-local name must not repeat among them.
option(CORVEL_UNITY "Compile sources in batches" OFF)
# In a batch GCC reads every source but the first as a header, and so warns of a coroutine frame or a
# class of a .cpp file that holds a type of that file's anonymous namespace, as if it were shared
# between units. Nothing of a .cpp file is: the warning is noise in batches.
if(CORVEL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(corvel_options INTERFACE -Wno-subobject-linkage)
endif()
function(corvel_unity target)
  if(CORVEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
  endif()
endfunction()

function(corvel_use_pch target)
  if(CORVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM corvel_pch)
    corvel_moc_without_pch(${target})
  endif()
endfunction()

# corvel_moc_without_pch(<target>): the target's collected moc output compiles without the
# precompiled header. It includes what it needs, and is often empty (the test folders include their
# moc files), yet with the header each such unit cost seconds of loading and emitting it.
function(corvel_moc_without_pch target)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# corvel_sources(<var> <dir>): the sources below <dir>, found again whenever a file is added.
function(corvel_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${var} ${found} PARENT_SCOPE)
endfunction()
