// node has no XMLHttpRequest: a stand-in that answers from a table instead of the network, and
// refuses what a browser's refuses (an unparseable address in open, a header that is not a
// token or carries a line break or a character beyond U+00FF). The test sets
// gongdeTestHttp.answers[url] = {status, body} or {fail: 'error' | 'timeout'}; each request
// is kept in gongdeTestHttp.requests.
(function () {
  const http = {answers: {}, requests: []};
  class XMLHttpRequest {
    constructor() {
      this.readyState = 0;
      this.status = 0;
      this.statusText = '';
      this.response = null;
      this.timeout = 0;
      this.headers = {};
    }
    open(method, url) {
      new URL(url);  // throws as the browser's open does
      this.method = method;
      this.url = url;
      this.readyState = 1;
    }
    setRequestHeader(name, value) {
      if (!/^[!#$%&'*+.^_`|~0-9A-Za-z-]+$/.test(name)) throw new DOMException('bad name', 'SyntaxError');
      if (/[\0\r\n]/.test(value)) throw new DOMException('bad value', 'SyntaxError');
      if (/[^\u0000-\u00ff]/.test(value)) throw new TypeError('not a ByteString');
      this.headers[name.toLowerCase()] = value;
    }
    overrideMimeType() {}
    getAllResponseHeaders() { return ''; }
    send(data) {
      const body = data ? new TextDecoder().decode(data) : '';
      http.requests.push({method: this.method, url: this.url, headers: this.headers, body, timeout: this.timeout});
      const answer = http.answers[this.url] || {fail: 'error'};
      setTimeout(() => {
        this.readyState = 4;
        if (this.onreadystatechange) this.onreadystatechange({});
        if (answer.fail === 'timeout') return this.ontimeout({});
        if (answer.fail) return this.onerror({});
        this.status = answer.status;
        this.response = new TextEncoder().encode(answer.body).buffer;
        this.onload({});
      }, 0);
    }
  }
  globalThis.XMLHttpRequest = XMLHttpRequest;
  globalThis.gongdeTestHttp = http;
})();
