// An X server of a browser's own, for the browsers that have no headless mode.

import { spawn } from 'node:child_process';

// Large enough for a viewport of 1920 x 1200 CSS pixels at a device pixel ratio of 2.
const screen = '3840x2600x24';

/// An X server on a display number that it picks itself.
export function startXServer() {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    return new Promise((resolve, reject) => {
        let text = '';
        server.once('error', reject);
        server.once('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it told its display`)));
        server.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n'))
                resolve({ server, display: `:${text.trim()}` });
        });
    });
}
