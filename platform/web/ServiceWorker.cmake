# Writes the site's service worker (page/sw.js with its blanks filled): the
# cache is named after the content of every file of the site, so that a new
# build is a new cache, and the files are the site's.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js -DOUTPUT=DIR/sw.js "-DFILES=a b c" -P ServiceWorker.cmake
separate_arguments(zb_files UNIX_COMMAND "${FILES}")
list(SORT zb_files)
set(zb_sums "")
foreach(name IN LISTS zb_files)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "The site has no ${name}")
  endif()
  file(SHA256 "${SITE}/${name}" zb_sum)
  string(APPEND zb_sums "${zb_sum}  ${name}\n")
endforeach()
string(SHA256 zb_digest "${zb_sums}")
string(SUBSTRING "${zb_digest}" 0 16 zb_version)
set(ZB_CACHE_NAME "zorumi-block-${zb_version}")
string(JOIN " " ZB_SITE_FILES ${zb_files})
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
