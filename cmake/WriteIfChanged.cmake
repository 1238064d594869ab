# Files the build generates at configure time are rewritten only when their text changes, so
# that what includes them is not rebuilt for nothing.
function(sleevio_write_if_changed path text)
    set(old_text "")
    if(EXISTS ${path})
        file(READ ${path} old_text)
    endif()
    if(NOT old_text STREQUAL text)
        file(WRITE ${path} "${text}")
    endif()
endfunction()
