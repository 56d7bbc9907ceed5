# Shared settings of the mingw-w64 toolchains: the posix thread model (the test
# framework needs std::mutex), and fully static programs so Wine needs no DLLs.
set(CMAKE_C_COMPILER ${VERSARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VERSARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VERSARO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VERSARO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
