# AFFINEP_WINDOWS_RUNTIME: the MinGW runtime DLLs the compiler links the
# program and Qt against, as found on the building machine; they ship
# beside the program and the tests under Wine load them from where they are.
if(NOT DEFINED AFFINEP_WINDOWS_RUNTIME)
    set(runtime "")
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
        endif()
        list(APPEND runtime ${found})
    endforeach()
    set(AFFINEP_WINDOWS_RUNTIME ${runtime} CACHE INTERNAL "")
endif()
