# Writes the page's service worker, PAGE_DIR/service_worker.js, from TEMPLATE: the names of the
# page's files (PAGE_FILES, separated by commas), and a hash of their names and bytes that names
# the worker's cache, so that a build that changes any of them makes the browsers that keep the
# page fetch it again. The build runs it once every file of the page is written:
#   cmake -DPAGE_DIR=... -DPAGE_FILES=index.html,... -DTEMPLATE=... -P service_worker.cmake
string(REPLACE "," ";" names "${PAGE_FILES}")
set(listing "")
set(quoted "")
foreach(name IN LISTS names)
    file(SHA256 ${PAGE_DIR}/${name} hash)
    string(APPEND listing "${name} ${hash}\n")
    list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 PAGE_HASH "${listing}")
string(SUBSTRING ${PAGE_HASH} 0 16 PAGE_HASH)  # 64 bits: no two builds of the page meet
list(JOIN quoted ", " PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/service_worker.js @ONLY)
