// Serves the browser build (build/web) on 127.0.0.1 and prints its address.
//   node web/serve.mjs [--port N] [--dir DIR] [--isolated]
// --isolated adds the cross-origin isolation headers a build with threads needs (SharedArrayBuffer);
// the default build runs on any static host without them.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import {fileURLToPath} from "node:url";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
};

/// Starts the server; resolves to {server, url}.
export function serve({dir, port = 8080, host = "127.0.0.1", isolated = false}) {
    const root = path.resolve(dir);
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, "http://localhost");
        let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
        if (!file.startsWith(root)) {
            res.writeHead(403).end();
            return;
        }
        if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
        fs.readFile(file, (err, body) => {
            if (err) {
                res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
                return;
            }
            const headers = {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                             "Cache-Control": "no-cache"};
            if (isolated) {
                headers["Cross-Origin-Opener-Policy"] = "same-origin";
                headers["Cross-Origin-Embedder-Policy"] = "require-corp";
            }
            // Compressed as any real host would send it, so download sizes measured here are honest.
            if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && path.extname(file) !== ".png") {
                headers["Content-Encoding"] = "gzip";
                body = zlib.gzipSync(body, {level: 9});
            }
            headers["Content-Length"] = body.length;
            res.writeHead(200, headers).end(body);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => resolve({server, url: `http://${host}:${server.address().port}/`}));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    const option = (name, fallback) => {
        const i = args.indexOf(name);
        return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
    };
    const here = path.dirname(fileURLToPath(import.meta.url));
    const dir = option("--dir", path.join(here, "..", "build", "web"));
    if (!fs.existsSync(path.join(dir, "index.html"))) {
        console.error(`serve: no index.html in ${dir}; build it with make web`);
        process.exit(2);
    }
    const {url} = await serve({dir, port: Number(option("--port", process.env.PORT || 8080)),
                               isolated: args.includes("--isolated")});
    console.log(`Pawline is served at ${url} (Ctrl+C stops it)`);
}
