# Writes the page's file SOURCE to DESTINATION as the browser is given it: a JavaScript module or
# the style sheet without the comments that fill whole lines, which are written for the code's
# readers (a fifth of the page's bytes, gzipped); its code, and every other file, as it is. The
# build runs it for each of the page's text files:
#   cmake -DSOURCE=... -DDESTINATION=... -P page_file.cmake
file(READ ${SOURCE} text)
if(SOURCE MATCHES "\\.mjs$")
    # Each line of nothing but a // comment.
    string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "" text "${text}")
    if(text MATCHES "^\n")
        string(SUBSTRING "${text}" 1 -1 text)
    endif()
elseif(SOURCE MATCHES "\\.css$")
    # Each /* comment */ that begins a line, to its end.
    string(REGEX REPLACE "(^|\n)[ ]*/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
    if(text MATCHES "^\n")
        string(SUBSTRING "${text}" 1 -1 text)
    endif()
endif()
file(WRITE ${DESTINATION} "${text}")
