// Serves a folder of static files over HTTP: `make web-serve` for a browser
// or a phone, and the browser tests (on loopback, any free port).
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.ogg': 'audio/ogg',
};

// Resolves with {server, url} once listening. `mounts` serves more folders
// under their own prefixes ({'/test/': folder}), from the same origin.
function serve(root, {host = '127.0.0.1', port = 0, quiet = true, mounts = {}} = {}) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    let base = root;
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (name.startsWith(prefix)) {
        base = path.resolve(folder);
        name = '/' + name.slice(prefix.length);
        break;
      }
    }
    const file = path.join(base, path.normalize(name));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      // Every file is asked again each time, and a file the browser already
      // has (the music it fetched ahead) comes back as "not modified".
      const modified = st.mtime.toUTCString();
      const headers = {'Cache-Control': 'no-cache', 'Last-Modified': modified};
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && Math.floor(st.mtimeMs / 1000) * 1000 <= since) {
        res.writeHead(304, headers).end();
        return;
      }
      res.writeHead(200, {...headers, 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                          'Content-Length': st.size});
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(file).pipe(res);
      if (!quiet) console.log(`${req.method} ${name}`);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const a = server.address();
      const shown = a.family === 'IPv6' ? `[${a.address}]` : a.address;
      resolve({server, url: `http://${shown}:${a.port}/`});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const root = process.argv[2] || 'build/web/site';
  const host = process.env.HOST || '127.0.0.1';
  const port = Number(process.env.PORT || 8080);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`web-serve: no ${root}/index.html; run make web first`);
    process.exit(1);
  }
  serve(root, {host, port}).then(({url}) => {
    console.log(`Shardhop is served at ${url} (Ctrl-C stops it)`);
    if (host === '0.0.0.0') {
      const nets = require('node:os').networkInterfaces();
      for (const list of Object.values(nets))
        for (const n of list) if (n.family === 'IPv4' && !n.internal) console.log(`  on this network: http://${n.address}:${port}/`);
    }
  }, (e) => {
    console.error(`web-serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
