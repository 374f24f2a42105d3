// The ALSA library, which SDL loads for sound on Linux, writes its errors
// straight to the terminal ("ALSA lib confmisc.c:855:(parse_card) cannot find
// card '0'" and more) when a machine has no sound device: a player who did
// nothing wrong should not see them. SDL still learns of every failure.
#pragma once

namespace zb {

// Gives the ALSA library, where it is installed, an error handler that says
// nothing. The library stays loaded from then on, so the handler holds for
// every time SDL loads it. Does nothing elsewhere, and nothing the second time.
void KeepAlsaMessagesOffTheTerminal();

}  // namespace zb
