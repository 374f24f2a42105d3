// The screen kept awake while a game runs, where the browser offers it. The
// browser drops the lock when the page is hidden; it is taken again when the
// page shows while a game still runs.
export function keepAwake() {
  let wanted = false;
  let lock = null;
  let asking = false;

  async function take() {
    if (lock !== null || asking || !wanted || !navigator.wakeLock) return;
    if (document.visibilityState !== 'visible') return;
    asking = true;
    try {
      const taken = await navigator.wakeLock.request('screen');
      taken.addEventListener('release', () => {
        if (lock === taken) lock = null;
      });
      lock = taken;
      if (!wanted) taken.release().catch(() => {});
    } catch (error) {
      // Refused (a battery saver, no permission): the screen may sleep.
    } finally {
      asking = false;
    }
  }

  document.addEventListener('visibilitychange', take);
  return {
    set(want) {
      if (want === wanted) return;
      wanted = want;
      if (want) take();
      else if (lock !== null) lock.release().catch(() => {});
    },
    get held() {
      return lock !== null;
    },
  };
}
