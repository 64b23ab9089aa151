# Every library comes from a Debian package that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(KX_PKGS REQUIRED IMPORTED_TARGET
  sdl2 epoxy box2d openal sqlite3 nettle hogweed fontconfig libnotify stb)

add_library(kestrix_deps INTERFACE)
add_library(kestrix::deps ALIAS kestrix_deps)
target_link_libraries(kestrix_deps INTERFACE
  Threads::Threads ${CMAKE_DL_LIBS} glm::glm nlohmann_json::nlohmann_json PkgConfig::KX_PKGS)
target_include_directories(kestrix_deps SYSTEM INTERFACE /usr/include/utf8cpp)
target_compile_definitions(kestrix_deps INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
