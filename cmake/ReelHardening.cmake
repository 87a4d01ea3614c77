# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all
# on amd64) for every build that is not instrumented, so that the programs
# cpack packs from an ordinary build are hardened like those built by
# dpkg-buildpackage, which passes the same flags once more. Position
# independent executables are the compiler's default on Debian.
#
# Installed programs carry no run path: every library they load is in the
# system's own library folders, and qt_standard_project_setup's
# $ORIGIN:$ORIGIN/../lib would make /usr/bin a library search path.
set(CMAKE_SKIP_INSTALL_RPATH ON)
if(REELSTACKER_SANITIZE OR REELSTACKER_FUZZ)
  return()
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The checked string and memory functions need an optimizing build.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
