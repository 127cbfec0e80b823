// node has no localStorage: a Map-backed stand-in that fails the ways a browser does. The test
// switches gongdeTestStorage.mode between
//   ok       a working storage
//   full     every setItem throws QuotaExceededError, and the items stay as they were
//   private  touching localStorage at all throws SecurityError
//   absent   there is no localStorage
(function () {
  const items = new Map();
  const control = {mode: 'ok'};
  const storage = {
    get length() { return items.size; },
    key(i) { return i >= 0 && i < items.size ? Array.from(items.keys())[i] : null; },
    getItem(key) {
      key = String(key);
      return items.has(key) ? items.get(key) : null;
    },
    setItem(key, value) {
      if (control.mode === 'full') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      items.set(String(key), String(value));
    },
    removeItem(key) { items.delete(String(key)); },
    clear() { items.clear(); },
  };
  Object.defineProperty(globalThis, 'localStorage', {
    configurable: true,
    get() {
      if (control.mode === 'private') throw new DOMException('The operation is insecure.', 'SecurityError');
      return control.mode === 'absent' ? undefined : storage;
    },
  });
  globalThis.gongdeTestStorage = {control, items};
})();
