// The page offline: its service worker (service_worker.js), which keeps the page and its module
// for a visit with no network, registered where the browser has them, over http or https.
export function keep_offline() {
    if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
        navigator.serviceWorker.register('service_worker.js').catch(() => {
            // No worker (a private window may refuse it): the page works, if not offline.
        });
    }
}
