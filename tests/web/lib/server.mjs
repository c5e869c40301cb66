// A web server of the test's own on the loopback address: the page at /, and any other pages
// the test gives, nothing else, so that any other request the page makes shows as a failed
// load on its console.

import fs from 'node:fs';
import http from 'node:http';

/// The headers, where given, go with every answer, as a school's web server may add a policy.
export async function servePage(file, otherPages = {}, headers = {}) {
    const pages = { '/': fs.readFileSync(file), ...otherPages };
    pages['/pythagoras.html'] = pages['/'];
    const requests = [];
    const server = http.createServer((request, response) => {
        requests.push(request.url);
        const body = pages[request.url];
        if (body !== undefined) {
            response.writeHead(200, { ...headers, 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': Buffer.byteLength(body) });
            response.end(body);
        } else {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not here');
        }
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        requests,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}
