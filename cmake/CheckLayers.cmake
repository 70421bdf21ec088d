# The libraries of the tree form layers: none links, directly or through
# others, a library that links it back. A ring links only because the linker
# repeats the archives, and then nothing in it can be built or tested alone.
#
#   qlm_register_library(NAME)   a library whose links the check follows
#   qlm_check_layers()           stops the configuration at the first ring

function(qlm_register_library name)
    set_property(GLOBAL APPEND PROPERTY QLM_LAYERED_LIBRARIES ${name})
endfunction()

function(qlm_check_layers)
    get_property(libraries GLOBAL PROPERTY QLM_LAYERED_LIBRARIES)
    # Only links between registered libraries count: Qt, zlib and the system's
    # own libraries lie below everything.
    foreach(library IN LISTS libraries)
        get_target_property(links ${library} LINK_LIBRARIES)
        set(edges_${library} "")
        foreach(link IN LISTS links)
            if(link IN_LIST libraries)
                list(APPEND edges_${library} ${link})
            endif()
        endforeach()
    endforeach()

    # A walk from each library; reaching it again is a ring, named in full.
    foreach(start IN LISTS libraries)
        set(seen "")
        set(queue ${start})
        set(leaving TRUE)
        while(queue)
            list(POP_FRONT queue node)
            if(node STREQUAL start AND NOT leaving)
                set(ring ${start})
                set(at ${parent_${start}})
                while(NOT at STREQUAL start)
                    list(PREPEND ring ${at})
                    set(at ${parent_${at}})
                endwhile()
                list(PREPEND ring ${start})
                string(JOIN " -> " text ${ring})
                message(FATAL_ERROR "Libraries link each other in a ring: ${text}\n"
                        "A library may link only libraries beneath it; reach a higher one through a port.")
            endif()
            set(leaving FALSE)
            foreach(next IN LISTS edges_${node})
                if(NOT next IN_LIST seen)
                    list(APPEND seen ${next})
                    list(APPEND queue ${next})
                    set(parent_${next} ${node})
                endif()
            endforeach()
        endwhile()
    endforeach()
endfunction()
