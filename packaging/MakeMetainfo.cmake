# Writes the AppStream listing from its template:
#   cmake -DIN=template -DOUT=file -DAPP_ID=id [-DSCREENSHOT_URL=base] -P MakeMetainfo.cmake
# AppStream takes screenshots only as web addresses. SCREENSHOT_URL is the address
# under which the README's two screenshots (screenshot-title.png and
# screenshot-game.png) are published; without it the listing has no screenshots.
foreach(var IN ITEMS IN OUT APP_ID)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "MakeMetainfo.cmake: ${var} is not set")
  endif()
endforeach()

set(ZB_APP_ID "${APP_ID}")
set(ZB_SCREENSHOTS "")
if(DEFINED SCREENSHOT_URL AND NOT SCREENSHOT_URL STREQUAL "")
  if(NOT SCREENSHOT_URL MATCHES "^https?://[^ <>&\"]+$")
    message(FATAL_ERROR "MakeMetainfo.cmake: not a web address: ${SCREENSHOT_URL}")
  endif()
  string(REGEX REPLACE "/+$" "" base "${SCREENSHOT_URL}")
  string(CONCAT ZB_SCREENSHOTS
    "\n  <screenshots>"
    "\n    <screenshot type=\"default\">"
    "\n      <caption>The title screen</caption>"
    "\n      <image>${base}/screenshot-title.png</image>"
    "\n    </screenshot>"
    "\n    <screenshot>"
    "\n      <caption>A game in play</caption>"
    "\n      <image>${base}/screenshot-game.png</image>"
    "\n    </screenshot>"
    "\n  </screenshots>")
endif()
configure_file("${IN}" "${OUT}" @ONLY)
