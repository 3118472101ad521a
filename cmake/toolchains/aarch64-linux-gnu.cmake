# Cross build for 64-bit ARM with Debian's cross toolchain (crossbuild-essential-arm64)
# against Debian's arm64 libraries installed beside the build machine's (multiarch:
# scripts/install-deps.sh --cross arm64). The arm64 programs run on the build machine
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
# pkg-config reads only the target's folders (and the architecture-independent ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Debian's multiarch layout has no sysroot: programs are the build machine's, libraries and
# headers are found in the target's multiarch folders first.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
