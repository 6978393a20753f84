# Shared build settings of every Corvel Staff target.

add_library(corvel_options INTERFACE)
target_include_directories(corvel_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(corvel_options INTERFACE
  QT_NO_KEYWORDS
  QT_NO_CAST_FROM_BYTEARRAY
  QT_USE_QSTRINGBUILDER
  $<$<CONFIG:Release>:QT_NO_DEBUG_OUTPUT CORVEL_RELEASE>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(corvel_options INTERFACE -fcoroutines -Wall -Wextra -Wno-unused-parameter)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(corvel_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
endif()
if(MSVC)
  target_compile_options(corvel_options INTERFACE /utf-8 /permissive- /Zc:__cplusplus)
endif()
if(CORVEL_SANITIZE)
  target_compile_options(corvel_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(corvel_options INTERFACE -fsanitize=address,undefined)
endif()

# Every library the client stands on; the platform layers and the app use them all.
add_library(corvel_deps INTERFACE)
target_link_libraries(corvel_deps INTERFACE
  corvel_options
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::WebSockets Qt6::Multimedia
  Qt6::Positioning Qt6::Concurrent Qt6::Svg
  QCoro6::Core QCoro6::Network QCoro6::WebSockets
  qt6keychain
  nlohmann_json::nlohmann_json)

# Headers that nearly every translation unit includes; shared through one precompiled header.
set(CORVEL_PCH_HEADERS
  <QtCore/QtCore>
  <QtGui/QtGui>
  <QtWidgets/QtWidgets>
  <QtNetwork/QtNetwork>
  <QCoroTask>
  <nlohmann/json.hpp>
  <memory> <functional> <optional> <vector> <map> <string>)

# The precompiled header itself is built once, by corvel_pch, and reused by the platform layers, the app
# and the runner's core (they share corvel_deps, so their compile flags match).
add_library(corvel_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(corvel_pch PRIVATE corvel_deps)
target_precompile_headers(corvel_pch PRIVATE ${CORVEL_PCH_HEADERS})

# corvel_sources(<var> <dir>): the sources below <dir>, found again whenever a file is added.
function(corvel_sources var dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${var} ${found} PARENT_SCOPE)
endfunction()
