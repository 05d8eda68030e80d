# The browser build's libraries: SDL2, SDL2_mixer, SDL2_ttf with FreeType,
# SDL2_image, Bullet and SQLite, built for emscripten from Debian's source
# packages by scripts/web-libs into SHARDHOP_WEB_SYSROOT. They get the names
# the desktop build's find_package / pkg-config give them, so the targets'
# own lists stay the same. Header-only libraries (glm, nlohmann-json, stb)
# come from the machine's Debian packages, seen through a folder of links so
# that no other desktop header is in reach.
set(SHARDHOP_WEB_SYSROOT "" CACHE PATH "Where scripts/web-libs installed the browser build's libraries")
if(NOT EXISTS "${SHARDHOP_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in SHARDHOP_WEB_SYSROOT=\"${SHARDHOP_WEB_SYSROOT}\": run make web")
endif()
set(sysroot "${SHARDHOP_WEB_SYSROOT}")

set(host_include "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${host_include}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps web")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_include}/${dir}" SYMBOLIC)
endforeach()

function(web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${arg_LIBS})
    list(APPEND libs "${sysroot}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

web_library(glm::glm INCLUDE "${host_include}")
web_library(nlohmann_json::nlohmann_json INCLUDE "${host_include}")
web_library(SQLite::SQLite3 INCLUDE "${sysroot}/include" LIBS sqlite3)
web_library(PkgConfig::BULLET INCLUDE "${sysroot}/include/bullet" LIBS BulletDynamics BulletCollision LinearMath)
web_library(PkgConfig::SDL2_CORE INCLUDE "${sysroot}/include;${sysroot}/include/SDL2" LIBS SDL2)
web_library(PkgConfig::SDL2 INCLUDE "${sysroot}/include;${sysroot}/include/SDL2"
            LIBS SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
unset(sysroot)
