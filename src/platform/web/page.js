'use strict';
// The page around the program: downloads the program and its content with a progress bar,
// compiles the module once and keeps it with the content, so that Start again runs the program
// anew without loading anything again; shows what the program reports (its message box, its
// end) in place of the canvas, with a line that names the cause where the page can tell it;
// says when the page has lost the keys; and offers the keys the page's own buttons press.

(() => {
  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const files = JSON.parse($('page-files').textContent);
  const covers = {
    loading: $('loading'),
    failed: $('error-panel'),
    ended: $('ended'),
    file: $('served-from-file'),
  };

  // Keys as the keyboard sends them, by physical key (KeyboardEvent.code): the program reads
  // them from the page's key events whoever sends them, the keyboard or the page's buttons.
  const keys = {
    down(code) { send('keydown', code); },
    up(code) { send('keyup', code); },
    // Both keys down, then up again: the program sees the chord once at its next frame.
    chord(codes) {
      codes.forEach((code) => send('keydown', code, codes));
      codes.slice().reverse().forEach((code) => send('keyup', code, codes));
    },
  };
  const keyNames = { AltLeft: 'Alt', Enter: 'Enter', Space: ' ', Equal: '=', Minus: '-' };
  function send(type, code, chord) {
    const key = keyNames[code] || code.replace(/^Key/, '').toLowerCase();
    // Alt is held from its own key going down to its own key going up.
    const altKey = (chord || []).includes('AltLeft') && !(type === 'keyup' && code === 'AltLeft');
    window.dispatchEvent(new KeyboardEvent(type, { code, key, altKey, bubbles: true,
                                                   cancelable: true }));
  }
  window.rollwispKeys = keys;

  let state = 'loading';
  function setState(next) {
    state = next;
    stage.dataset.state = next;
    for (const [name, cover] of Object.entries(covers)) {
      cover.hidden = name !== next;
    }
    updateFocus();
    if (next !== 'running') {
      $('context-lost').hidden = true;
    }
  }

  // The picture takes the screen's proportions, as the program's window would on a desktop.
  const landscape = Math.max(screen.width, screen.height) / Math.max(1, Math.min(screen.width,
                                                                                  screen.height));
  if (Number.isFinite(landscape) && landscape >= 1) {
    stage.style.setProperty('--stage-aspect', String(landscape));
  }

  // --- Focus: without it the program gets no keys and waits; the canvas says so.
  function updateFocus() {
    $('focus-lost').hidden = !(state === 'running' && !document.hasFocus());
  }
  window.addEventListener('focus', updateFocus);
  window.addEventListener('blur', updateFocus);
  document.addEventListener('visibilitychange', updateFocus);
  $('focus-lost').addEventListener('pointerdown', (event) => {
    event.preventDefault();
    window.focus();
    $('canvas').focus({ preventScroll: true });
    updateFocus();
  });

  // --- Failures: the caption and text as the program or the page gives them, then the cause.
  class PageFailure extends Error {}

  function webGl2Available() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (error) {
      return false;
    }
  }

  let contextCreationError = '';
  function causeOf() {
    if (webGl2Available()) {
      return '';
    }
    const said = contextCreationError ? ` (it says: ${contextCreationError})` : '';
    return `This browser gives the page no WebGL 2${said}, which Rollwisp draws with. Try ` +
        'switching on hardware acceleration or WebGL in the browser\'s settings, updating the ' +
        'browser or the graphics driver, or another browser (a current Firefox, Chrome, Edge ' +
        'or Safari).';
  }

  function showFailure(caption, text, details) {
    $('error-caption').textContent = caption;
    $('error-text').textContent = text;
    const cause = causeOf();
    $('error-cause').textContent = cause;
    $('error-cause').hidden = !cause;
    $('error-details').textContent = (details || []).join('\n');
    $('error-details').hidden = !details || details.length === 0;
    setState('failed');
  }

  function failPage(error) {
    if (state === 'failed') {
      return;
    }
    const text = error instanceof PageFailure ? error.message : `Rollwisp could not start: ${error}`;
    console.error(text);
    showFailure('Error', text);
  }

  if (location.protocol === 'file:') {
    setState('file');
    return;
  }

  // --- Downloads, counted as they arrive against the sizes the build wrote into the page.
  const total = Object.values(files).reduce((sum, file) => sum + file.bytes, 0);
  const arrived = {};
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
  function showProgress(name, bytes) {
    arrived[name] = bytes;
    const sum = Object.values(arrived).reduce((a, b) => a + b, 0);
    $('progress').max = total;
    $('progress').value = Math.min(sum, total);
    $('progress-text').textContent = `${megabytes(sum)} of ${megabytes(total)} MB`;
  }
  showProgress('', 0);

  async function request(name) {
    let response;
    try {
      response = await fetch(files[name].url);
    } catch (error) {
      throw new PageFailure(`${name} could not be loaded: ${error.message}. Is the server still ` +
                            'running?');
    }
    if (!response.ok) {
      throw new PageFailure(`${name} could not be loaded: the server answered ${response.status}` +
                            ` ${response.statusText}.`.replace(/ \.$/, '.'));
    }
    return response;
  }

  function checkWhole(name, bytes) {
    if (bytes !== files[name].bytes) {
      throw new PageFailure(`${name} is not the file this page was built with: ${bytes} bytes ` +
                            `arrived where the build made ${files[name].bytes}. Build the page ` +
                            'again (bash scripts/web.sh) and reload.');
    }
  }

  // The body's bytes as they arrive, counted.
  function counted(name, body) {
    let bytes = 0;
    const reader = body.getReader();
    const stream = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        bytes += value.byteLength;
        showProgress(name, bytes);
        controller.enqueue(value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
    return { stream, bytes: () => bytes };
  }

  async function download(name) {
    const response = await request(name);
    const { stream, bytes } = counted(name, response.body);
    const data = await new Response(stream).arrayBuffer();
    checkWhole(name, bytes());
    return data;
  }

  // Reads a body to its end, counting its bytes as they arrive; the count comes back.
  async function countThrough(name, body) {
    const reader = body.getReader();
    let bytes = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        return bytes;
      }
      bytes += value.byteLength;
      showProgress(name, bytes);
    }
  }

  // Compiled while it downloads, whatever media type the server gives it. The server's own
  // response is compiled where it says application/wasm, which lets the browser keep the
  // compiled code with the cached file for the next visit; a copy of it is counted.
  async function compile(name) {
    const response = await request(name);
    const counting = countThrough(name, response.clone().body);
    const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
    let compiled;
    try {
      if (WebAssembly.compileStreaming && type === 'application/wasm') {
        compiled = await WebAssembly.compileStreaming(response);
      } else {
        compiled = await WebAssembly.compile(await response.arrayBuffer());
      }
    } catch (error) {
      checkWhole(name, await counting);
      throw new PageFailure(`${name} is no WebAssembly module this browser compiles: ${error}`);
    }
    checkWhole(name, await counting);
    return compiled;
  }

  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = files[name].url;
      script.onload = () => {
        showProgress(name, files[name].bytes);
        if (typeof createRollwisp !== 'function') {
          reject(new PageFailure(`${name} is not the program's loader.`));
        } else {
          resolve();
        }
      };
      script.onerror = () => reject(new PageFailure(`${name} could not be loaded (the server ` +
                                                    'has no such file, or the connection failed).'));
      document.body.appendChild(script);
    });
  }

  // --- Running: each run gets a fresh canvas (a context with no state of the last run's) and a
  // fresh instance of the compiled module, on the content downloaded once.
  function freshCanvas() {
    const old = $('canvas');
    const canvas = old.cloneNode(false);
    canvas.addEventListener('webglcontextcreationerror', (event) => {
      contextCreationError = event.statusMessage || '';
    });
    // The program waits for the context to come back and draws again; the page says why the
    // picture is gone meanwhile.
    canvas.addEventListener('webglcontextlost', () => { $('context-lost').hidden = false; });
    canvas.addEventListener('webglcontextrestored', () => { $('context-lost').hidden = true; });
    $('context-lost').hidden = true;
    old.replaceWith(canvas);
    return canvas;
  }

  function run(compiled, content) {
    setState('loading');
    const details = [];
    const program = {
      canvas: freshCanvas(),
      page: {
        showCanvas(shown) {
          if (shown) {
            setState('running');
          }
        },
        messageBox(caption, text) { showFailure(caption, text, details); },
        ended() { setState('ended'); },
      },
      print: (text) => console.log(text),
      printErr: (text) => {
        console.error(text);
        details.push(text);
      },
      getPreloadedPackage: () => content,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports).then(
          (instance) => receive(instance, compiled), failPage);
        return {};
      },
      onAbort: (what) => showFailure('Error', `Rollwisp stopped: ${what}`, details),
    };
    Promise.resolve(createRollwisp(program)).catch(() => {});
  }

  window.addEventListener('error', (event) => {
    if (state !== 'failed') {
      showFailure('Error', String(event.message));
    }
  });

  $('full-screen').addEventListener('click', () => keys.chord(['AltLeft', 'Enter']));

  Promise.all([compile('rollwisp.wasm'), download('rollwisp.data'), loadScript('rollwisp.js')])
    .then(([compiled, content]) => {
      $('start-again').addEventListener('click', () => run(compiled, content));
      run(compiled, content);
    }, failPage);
})();
