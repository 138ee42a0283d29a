'use strict';
// Touch controls over the picture, shown on a touch screen: a pad that holds W, S, A and D as
// far as it is pushed forwards, backwards, left and right, and buttons that press their keys.
// They press the keys as the keyboard does (window.rollwispKeys, page.js), so the program's
// driving and commands are the keyboard's.

(() => {
  const $ = (id) => document.getElementById(id);
  const keys = window.rollwispKeys;
  const controls = $('touch-controls');
  const pad = $('pad');
  const knob = $('pad-knob');
  // How far from the pad's centre, as a share of its radius, a push holds a key.
  const deadZone = 0.35;

  function showControls() {
    controls.hidden = false;
    $('touch-note').hidden = false;
  }
  if (navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches) {
    showControls();
  }
  // A screen that says nothing of touch until it is touched.
  window.addEventListener('touchstart', showControls, { once: true, passive: true });

  // --- The pad: the keys held follow the finger; all go up when it lifts.
  let padPointer = null;
  const held = new Set();

  function hold(wanted) {
    for (const code of held) {
      if (!wanted.has(code)) {
        keys.up(code);
        held.delete(code);
      }
    }
    for (const code of wanted) {
      if (!held.has(code)) {
        keys.down(code);
        held.add(code);
      }
    }
  }

  function follow(event) {
    const box = pad.getBoundingClientRect();
    const radius = box.width / 2;
    let x = (event.clientX - (box.left + radius)) / radius;
    let y = (event.clientY - (box.top + radius)) / radius;
    const length = Math.hypot(x, y);
    if (length > 1) {
      x /= length;
      y /= length;
    }
    knob.style.transform = `translate(${x * radius * 0.7}px, ${y * radius * 0.7}px)`;
    const wanted = new Set();
    if (y < -deadZone) wanted.add('KeyW');
    if (y > deadZone) wanted.add('KeyS');
    if (x < -deadZone) wanted.add('KeyA');
    if (x > deadZone) wanted.add('KeyD');
    hold(wanted);
  }

  function release() {
    padPointer = null;
    knob.style.transform = '';
    hold(new Set());
  }

  pad.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    padPointer = event.pointerId;
    pad.setPointerCapture(event.pointerId);
    follow(event);
  });
  pad.addEventListener('pointermove', (event) => {
    if (event.pointerId === padPointer) {
      follow(event);
    }
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    pad.addEventListener(type, (event) => {
      if (event.pointerId === padPointer) {
        release();
      }
    });
  }

  // --- The buttons: a key down while the finger is on it. The full-screen button is Alt+Enter,
  // pressed once the finger lifts: only then may the page ask for full screen (a touch gives the
  // page that right when it ends).
  for (const button of $('touch-buttons').querySelectorAll('button[data-chord]')) {
    button.addEventListener('click', () => keys.chord(button.dataset.chord.split(' ')));
  }
  for (const button of $('touch-buttons').querySelectorAll('button[data-code]')) {
    let pointer = null;
    const up = (event) => {
      if (event.pointerId !== pointer) {
        return;
      }
      pointer = null;
      button.classList.remove('held');
      keys.up(button.dataset.code);
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      pointer = event.pointerId;
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      keys.down(button.dataset.code);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, up);
    }
  }
})();
