// The page kept for play with no network: its service worker (sw.js) keeps
// every file of the build. Each visit asks the server for the worker anew, so
// that a new build's worker takes over on the next visit; should it do so
// while this page is still loading, the page loads again from the new files,
// so that it never mixes two builds.
export function keepOffline(started) {
  if (!('serviceWorker' in navigator)) return;
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadWorker && !started()) location.reload();
  });
  const register = () => navigator.serviceWorker.register('sw.js')
    .then((registration) => (hadWorker ? registration.update() : undefined))
    .catch(() => {}); // no network, or no worker allowed: the page plays on as it is
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
}
