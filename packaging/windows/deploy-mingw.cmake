# Install step of a MinGW cross build: puts beside the programs the DLLs they import (Qt's
# and the MinGW runtime's), the platform plugin and style the window needs, and Qt's own
# texts. Qt's windeployqt is a Windows program and does not run on the build machine; the
# programs' import tables, read with objdump, say the same.
#
# Configured by packaging/CMakeLists.txt with the @...@ values below.

cmake_policy(VERSION 3.21)

set(bin_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@")
set(qt_prefix "@lirovan_qt_prefix@")
set(executables @lirovan_deployed_programs@)
set(search_dirs @lirovan_dll_dirs@)
set(plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll)
set(translation_codes nl en de fr es it pt_BR)

# A DLL's imports, by the names in its import table.
function(lirovan_imports file out)
    execute_process(COMMAND "@CMAKE_OBJDUMP@" -p "${file}"
        OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${table}")
    list(TRANSFORM lines REPLACE "^DLL Name: " "")
    set(${out} ${lines} PARENT_SCOPE)
endfunction()

# Windows matches DLL names without regard to case; the build machine's folders do not.
set(candidates)
foreach(dir IN LISTS search_dirs)
    file(GLOB found LIST_DIRECTORIES false "${dir}/*.dll")
    list(APPEND candidates ${found})
endforeach()

foreach(plugin IN LISTS plugins)
    get_filename_component(plugin_dir "${plugin}" DIRECTORY)
    file(INSTALL "${qt_prefix}/plugins/${plugin}" DESTINATION "${bin_dir}/${plugin_dir}")
endforeach()

# Only Qt's and the compiler's DLLs travel, with those they import in turn; everything
# else is the system's.
set(pending ${executables})
list(TRANSFORM pending PREPEND "${bin_dir}/")
list(TRANSFORM plugins PREPEND "${qt_prefix}/plugins/")
list(APPEND pending ${plugins})
set(dlls)
while(pending)
    list(POP_FRONT pending file)
    lirovan_imports("${file}" imports)
    foreach(import IN LISTS imports)
        if(NOT import MATCHES "^([Qq]t6|libstdc\\+\\+|libgcc_s|libwinpthread|libssp)")
            continue()
        endif()
        string(TOLOWER "${import}" wanted)
        set(match)
        foreach(candidate IN LISTS candidates)
            get_filename_component(name "${candidate}" NAME)
            string(TOLOWER "${name}" name)
            if(name STREQUAL wanted)
                set(match "${candidate}")
                break()
            endif()
        endforeach()
        if(NOT match)
            message(FATAL_ERROR "${file} imports ${import}, which none of ${search_dirs} holds")
        endif()
        if(NOT match IN_LIST dlls)
            list(APPEND dlls "${match}")
            list(APPEND pending "${match}")
        endif()
    endforeach()
endwhile()

# The compiler's DLLs come with their debugging sections, most of their size.
foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    message(STATUS "Installing: ${bin_dir}/${name}")
    file(COPY_FILE "${dll}" "${bin_dir}/${name}")
    execute_process(COMMAND "@CMAKE_STRIP@" --strip-unneeded "${bin_dir}/${name}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Qt's texts do not depend on the platform; Debian's are of the same version.
foreach(code IN LISTS translation_codes)
    set(qm "@lirovan_qt_translations@/qtbase_${code}.qm")
    if(EXISTS "${qm}")
        file(INSTALL "${qm}" DESTINATION "${bin_dir}/translations")
    endif()
endforeach()
