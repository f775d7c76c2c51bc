// The page's side of the browser backend (src/platform/browser/PageJs.h declares these), linked
// into lanedash.js by emscripten: the 2D canvas, Web Audio, localStorage, and the page's events
// forwarded to the game. Colours come packed 0xRRGGBBAA.
mergeInto(LibraryManager.library, {
  $LD: {
    ctx: null,
    css: null,      // packed colour -> CSS colour text
    images: null,   // id -> {canvas, tints: Map(rgb -> canvas)}
    metrics: null,  // pixel size -> {ascent, descent}
    widths: null,   // "px|text" -> width
    fontPx: 0,
    audio: null,
    master: null,   // where every voice goes: the guard against clipping, then the speakers
    clips: [],
    voices: [],
    unlocked: false,

    canvas: function() { return Module['canvas']; },
    color: function(c) {
      c >>>= 0;
      let s = LD.css.get(c);
      if (s === undefined) {
        s = 'rgba(' + (c >>> 24) + ',' + ((c >>> 16) & 255) + ',' + ((c >>> 8) & 255) + ',' +
            ((c & 255) / 255) + ')';
        LD.css.set(c, s);
      }
      return s;
    },
    font: function(px) {
      if (LD.fontPx !== px) {
        LD.ctx.font = px + 'px LaneDash, sans-serif';
        LD.fontPx = px;
      }
    },
    metric: function(px) {
      let m = LD.metrics.get(px);
      if (m === undefined) {
        LD.font(px);
        const t = LD.ctx.measureText('Hg');
        m = {ascent: t.fontBoundingBoxAscent, descent: t.fontBoundingBoxDescent};
        LD.metrics.set(px, m);
      }
      return m;
    },
    text: function(s) {  // a malloc'd copy for the program, which frees it
      const n = lengthBytesUTF8(s) + 1;
      const p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    path: function(ptr, count) {
      const f = HEAPF32, i = ptr >> 2;
      LD.ctx.moveTo(f[i], f[i + 1]);
      for (let k = 1; k < count; ++k) LD.ctx.lineTo(f[i + 2 * k], f[i + 2 * k + 1]);
      LD.ctx.closePath();
    },
    tinted: function(img, rgb) {
      let t = img.tints.get(rgb);
      if (t === undefined) {
        if (img.tints.size > 32) img.tints.clear();  // a fading tint makes a new one each frame
        t = document.createElement('canvas');
        t.width = img.canvas.width;
        t.height = img.canvas.height;
        const c = t.getContext('2d');
        c.drawImage(img.canvas, 0, 0);
        c.globalCompositeOperation = 'multiply';
        c.fillStyle = LD.color((rgb << 8) | 255);
        c.fillRect(0, 0, t.width, t.height);
        c.globalCompositeOperation = 'destination-in';
        c.drawImage(img.canvas, 0, 0);
        img.tints.set(rgb, t);
      }
      return t;
    },
    serial: 0,
    voice: function(channel, serial) {  // the voice of that play, if it is still on its channel
      const v = LD.voices[channel];
      return v && v.serial === (serial >>> 0) ? v : null;
    },
    stop: function(channel) {
      const v = LD.voices[channel];
      if (!v) return;
      v.state = 0;
      if (v.src) {
        v.src.onended = null;
        try { v.src.stop(); } catch (err) { /* never started */ }
      }
      if (v.gain) v.gain.disconnect();
      LD.voices[channel] = null;
    },
    startVoice: function(v) {
      const src = LD.audio.createBufferSource();
      src.buffer = LD.clips[v.clip];
      src.loop = v.loop;
      src.connect(v.gain);
      src.onended = () => {
        if (v.src === src && v.state === 1) v.state = 0;
      };
      v.src = src;
      v.started = LD.audio.currentTime;
      src.start(0, v.offset);
    },
    // The master's guard against clipping: every voice adds up in the node this returns.
    // Below 0.7 the sum passes unchanged; above, a smooth knee holds it under -1 dBFS however
    // loud it gets (up to twice full scale, past which it stays at the knee's top). A shaper
    // acts at once, so no sound comes out later for it (the browser's compressor would delay
    // everything by its look-ahead).
    limiter: function(audio) {
      const knee = 0.7, ceiling = 0.891, range = 2, points = 4097;
      const curve = new Float32Array(points);
      for (let i = 0; i < points; ++i) {
        const x = range * (2 * i / (points - 1) - 1);
        const a = Math.abs(x);
        const y = a <= knee ? a : knee + (ceiling - knee) * Math.tanh((a - knee) / (ceiling - knee));
        curve[i] = Math.sign(x) * y;
      }
      const into = audio.createGain();
      into.gain.value = 1 / range;  // the shaper's input runs -1..1: the curve spans -2..2
      const shaper = audio.createWaveShaper();
      shaper.curve = curve;
      into.connect(shaper);
      shaper.connect(audio.destination);
      return into;
    },
    unlock: function() {  // browsers let sound start only from a touch, a click or a key
      LD.unlocked = true;
      if (LD.audio && LD.audio.state !== 'running' && !document.hidden) LD.audio.resume();
    },
    awake: false,   // the game wants the screen on (a level is being played)
    wakeLock: null,  // the screen wake lock held, or the promise of it
    lockScreen: function() {
      if (LD.awake && !LD.wakeLock && !document.hidden && navigator.wakeLock) {
        const asked = navigator.wakeLock.request('screen').then((lock) => {
          if (LD.wakeLock !== asked) return lock.release();  // not wanted any more
          LD.wakeLock = lock;
          lock.addEventListener('release', () => { if (LD.wakeLock === lock) LD.wakeLock = null; });
        }, () => { if (LD.wakeLock === asked) LD.wakeLock = null; });  // refused: it may sleep
        LD.wakeLock = asked;
      } else if (!LD.awake && LD.wakeLock) {
        const held = LD.wakeLock;
        LD.wakeLock = null;
        if (held.release) held.release();
      }
    },
    visibility: function() {
      if (!document.hidden) LD.lockScreen();
      if (document.hidden) {
        _ld_hidden();
        if (LD.audio && LD.audio.state === 'running') LD.audio.suspend();
      } else if (LD.unlocked) {
        LD.unlock();
      }
    },
  },

  // Emscripten copies $LD's fields as text, so its maps are made when the script starts.
  $LD__postset: 'LD.css = new Map(); LD.images = new Map(); LD.metrics = new Map(); ' +
                'LD.widths = new Map();',

  ld_page_listen__deps: ['$LD'],
  ld_page_listen: function() {
    const canvas = LD.canvas();
    const pointer = (phase) => (e) => {
      const mouse = e.pointerType === 'mouse';
      if (mouse && phase === 0 && e.button !== 0) return;
      e.preventDefault();
      // A browser lets sound start from a mouse press, but from a touch only at its end.
      if ((mouse && phase === 0) || phase === 2) LD.unlock();
      if (phase === 0) {
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      }
      const r = canvas.getBoundingClientRect();
      _ld_pointer(phase, e.pointerId, mouse ? 1 : 0, e.clientX - r.left, e.clientY - r.top);
    };
    canvas.addEventListener('pointerdown', pointer(0));
    canvas.addEventListener('pointermove', pointer(1));
    canvas.addEventListener('pointerup', pointer(2));
    canvas.addEventListener('pointercancel', pointer(3));
    // No scrolling, pinching, double-tap zoom or long-press menu: the whole page is the game.
    // The page's own buttons (the update note, Retry) keep their taps.
    const block = (e) => {
      if (!(e.target instanceof Element && e.target.closest('button'))) e.preventDefault();
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick',
                        'contextmenu'])
      document.addEventListener(type, block, {passive: false});
    const key = (down) => (e) => {
      if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
      if (down) LD.unlock();
      if (e.key.startsWith('Arrow') || e.key === ' ') e.preventDefault();
      Module['ccall']('ld_key', null, ['number', 'string', 'number'],
                      [down ? 1 : 0, e.key, e.repeat ? 1 : 0]);
    };
    window.addEventListener('keydown', key(true));
    window.addEventListener('keyup', key(false));
    document.addEventListener('visibilitychange', LD.visibility);
    window.addEventListener('pagehide', () => _ld_hidden());
    window.addEventListener('blur', () => _ld_hidden());
    // For tests and bug reports: the game's state by script-mode expressions.
    window['laneDash'] = {
      'eval': (expr) => Module['ccall']('ld_eval', 'string', ['string'], [expr]),
      'call': (path) => Module['ccall']('ld_call', 'string', ['string'], [path]),
      'set': (path, value) =>
          Module['ccall']('ld_set', 'string', ['string', 'string'], [path, String(value)]),
      // The frame on the canvas painted again now, leaving out what opaque rectangles write
      // over or not (the same picture); every frame painted whole (to compare) or not; how
      // many frames the canvas kept, unchanged, instead of painting them again, and how many
      // were painted only where a few small things changed.
      'repaint': (cull) => _ld_repaint(cull ? 1 : 0),
      'paintEveryFrame': (on) => _ld_paint_every_frame(on ? 1 : 0),
      'framesKept': () => _ld_frames_kept(),
      'framesInPart': () => _ld_frames_in_part(),
      'audio': () => (LD.audio ? LD.audio.state : 'none'),  // 'suspended' until a touch
      'audioRate': () => (LD.audio ? LD.audio.sampleRate : 0),
      'awake': () => LD.awake && LD.wakeLock !== null,         // the screen kept on
      'frames': [],       // work of the last frames, milliseconds
      'firstFrameAt': 0,  // performance.now() when the first frame was drawn
      'frameCount': 0,
    };
  },

  ld_page_frame_done__deps: ['$LD'],
  ld_page_frame_done: function(workMs) {
    const hook = window['laneDash'];
    if (hook['frameCount']++ === 0) {
      hook['firstFrameAt'] = performance.now();
      const loading = document.getElementById('loading');
      if (loading) loading.remove();
    }
    const f = hook['frames'];
    if (f.length >= 4096) f.splice(0, 2048);
    f.push(workMs);
  },

  // The page tells the player in a line of their language; the reason goes to the console.
  ld_page_stopped: function(why) {
    const reason = UTF8ToString(why);
    if (Module['stopped']) Module['stopped'](reason);
    else console.error('Lane Dash stopped: ' + reason);
  },

  ld_page_vibrate: function(ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  // The lock goes whenever the page is hidden; LD.visibility takes it again on the way back.
  ld_page_keep_awake__deps: ['$LD'],
  ld_page_keep_awake: function(on) {
    LD.awake = on !== 0;
    LD.lockScreen();
  },

  // The sandbox store only when the page's address asks for it (?sandbox=1, the browser
  // tests); otherwise a browser has no store.
  ld_page_sandbox: function() {
    return new URLSearchParams(location.search).get('sandbox') === '1' ? 1 : 0;
  },

  ld_page_online: function() {
    return navigator.onLine === false ? 0 : 1;
  },

  ld_page_size__deps: ['$LD'],
  ld_page_size: function(ow, oh, cw, ch) {
    const canvas = LD.canvas();
    const w = canvas.clientWidth, h = canvas.clientHeight;
    const ratio = Math.min(window.devicePixelRatio || 1, 3);
    const pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
    if (!LD.ctx) LD.ctx = canvas.getContext('2d', {alpha: false});
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;  // resets the context's state
      canvas.height = ph;
      LD.fontPx = 0;
      LD.metrics.clear();
      LD.widths.clear();
    }
    HEAP32[ow >> 2] = pw;
    HEAP32[oh >> 2] = ph;
    HEAP32[cw >> 2] = w;
    HEAP32[ch >> 2] = h;
  },

  ld_canvas_clear__deps: ['$LD'],
  ld_canvas_clear: function(rgba) {
    const c = LD.ctx;
    c.globalAlpha = 1;
    c.fillStyle = LD.color(rgba);
    c.fillRect(0, 0, c.canvas.width, c.canvas.height);
  },
  ld_canvas_clip__deps: ['$LD'],
  ld_canvas_clip: function(x, y, w, h) {
    const c = LD.ctx;
    c.save();
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
    c.imageSmoothingEnabled = false;
  },
  ld_canvas_unclip__deps: ['$LD'],
  ld_canvas_unclip: function() {
    LD.ctx.restore();
    LD.fontPx = 0;
  },
  ld_canvas_rect__deps: ['$LD'],
  ld_canvas_rect: function(x, y, w, h, rgba) {
    LD.ctx.fillStyle = LD.color(rgba);
    LD.ctx.fillRect(x, y, w, h);
  },
  ld_canvas_polygon__deps: ['$LD'],
  ld_canvas_polygon: function(points, count, rgba) {
    const c = LD.ctx;
    c.fillStyle = LD.color(rgba);
    c.beginPath();
    LD.path(points, count);
    c.fill();
  },
  ld_canvas_ring__deps: ['$LD'],
  ld_canvas_ring: function(outer, inner, count, rgba) {
    const c = LD.ctx;
    c.fillStyle = LD.color(rgba);
    c.beginPath();
    LD.path(outer, count);
    LD.path(inner, count);
    c.fill('evenodd');
  },
  ld_canvas_define_image__deps: ['$LD'],
  ld_canvas_define_image: function(id, w, h, rgba) {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4));
    canvas.getContext('2d').putImageData(new ImageData(pixels, w, h), 0, 0);
    LD.images.set(id >>> 0, {canvas: canvas, tints: new Map()});
  },
  ld_canvas_forget_image__deps: ['$LD'],
  ld_canvas_forget_image: function(id) {
    LD.images.delete(id >>> 0);
  },
  ld_canvas_image__deps: ['$LD'],
  ld_canvas_image: function(id, cx, cy, w, h, degrees, tint) {
    const img = LD.images.get(id >>> 0);
    if (img === undefined) return;
    tint >>>= 0;
    const rgb = tint >>> 8;
    const src = rgb === 0xffffff ? img.canvas : LD.tinted(img, rgb);
    const c = LD.ctx;
    c.globalAlpha = (tint & 255) / 255;
    if (degrees === 0 && w > 0 && h > 0) {
      // Whole-pixel placement keeps every cell the same width.
      const x0 = Math.round(cx - w / 2), y0 = Math.round(cy - h / 2);
      c.drawImage(src, x0, y0, Math.round(cx + w / 2) - x0, Math.round(cy + h / 2) - y0);
    } else {
      c.save();
      c.translate(cx, cy);
      c.rotate(-degrees * Math.PI / 180);
      c.scale(w < 0 ? -1 : 1, h < 0 ? -1 : 1);
      c.drawImage(src, -Math.abs(w) / 2, -Math.abs(h) / 2, Math.abs(w), Math.abs(h));
      c.restore();
    }
    c.globalAlpha = 1;
  },
  ld_canvas_text__deps: ['$LD'],
  ld_canvas_text: function(text, length, px, x, y, degrees, pivotX, pivotY, rgba) {
    const c = LD.ctx;
    const m = LD.metric(px);
    const s = UTF8ToString(text, length);
    LD.font(px);
    c.fillStyle = LD.color(rgba);
    if (degrees === 0) {
      c.fillText(s, x, y + m.ascent);
      return;
    }
    c.save();
    c.translate(pivotX, pivotY);
    c.rotate(-degrees * Math.PI / 180);
    c.translate(-pivotX, -pivotY);
    c.fillText(s, x, y + m.ascent);
    c.restore();
  },
  ld_canvas_measure__deps: ['$LD'],
  ld_canvas_measure: function(text, length, px) {
    const s = UTF8ToString(text, length);
    const key = px + '|' + s;
    let w = LD.widths.get(key);
    if (w === undefined) {
      if (LD.widths.size > 4096) LD.widths.clear();
      LD.font(px);
      w = LD.ctx.measureText(s).width;
      LD.widths.set(key, w);
    }
    return w;
  },
  ld_canvas_line_advance__deps: ['$LD'],
  ld_canvas_line_advance: function(px) {
    const m = LD.metric(px);
    return Math.ceil(m.ascent + m.descent);
  },
  ld_canvas_line_height__deps: ['$LD'],
  ld_canvas_line_height: function(px) {
    const m = LD.metric(px);
    return Math.ceil(m.ascent + m.descent);
  },

  ld_audio_open__deps: ['$LD'],
  ld_audio_open: function(channels, rate) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      LD.audio = new Context({sampleRate: rate});  // the clips' rate: nothing resampled
    } catch (err) {
      LD.audio = new Context();  // a browser that cannot: it resamples each clip
    }
    LD.master = LD.limiter(LD.audio);
    LD.voices = new Array(channels).fill(null);
    return 1;
  },
  ld_audio_load__deps: ['$LD'],
  ld_audio_load: function(samples, frames, channels, rate) {
    if (frames <= 0) return -1;
    const buffer = LD.audio.createBuffer(channels, frames, rate);
    const s = samples >> 1;
    for (let ch = 0; ch < channels; ++ch) {
      const out = buffer.getChannelData(ch);
      for (let i = 0; i < frames; ++i) out[i] = HEAP16[s + i * channels + ch] / 32768;
    }
    LD.clips.push(buffer);
    return LD.clips.length - 1;
  },
  ld_audio_play__deps: ['$LD'],
  ld_audio_play: function(clip, volume, loop, serial) {
    const channel = LD.voices.findIndex((v) => v === null || v.state === 0);
    if (channel < 0) return -1;
    LD.stop(channel);
    const v = {clip: clip, gain: null, loop: loop !== 0, offset: 0, state: 1, src: null,
               started: 0, serial: ++LD.serial};
    HEAPU32[serial >> 2] = v.serial;
    LD.voices[channel] = v;
    // Before sound is allowed, a song waits for it; a short sound would only come out late.
    // Once a touch has asked for sound, the context is starting: what plays now is heard.
    if (LD.audio.state !== 'running' && !LD.unlocked && !v.loop) {
      v.state = 0;
      return channel;
    }
    v.gain = LD.audio.createGain();
    v.gain.gain.value = volume;
    v.gain.connect(LD.master);
    LD.startVoice(v);
    return channel;
  },
  ld_audio_stop__deps: ['$LD'],
  ld_audio_stop: function(channel, serial) {
    if (LD.voice(channel, serial)) LD.stop(channel);
  },
  ld_audio_stop_all__deps: ['$LD'],
  ld_audio_stop_all: function() {
    for (let ch = 0; ch < LD.voices.length; ++ch) LD.stop(ch);
  },
  ld_audio_pause__deps: ['$LD'],
  ld_audio_pause: function(channel, serial) {
    const v = LD.voice(channel, serial);
    if (!v || v.state !== 1) return;
    const played = v.offset + LD.audio.currentTime - v.started;
    const length = LD.clips[v.clip].duration;
    v.offset = v.loop ? played % length : Math.min(played, length);
    v.src.onended = null;
    v.src.stop();
    v.src = null;
    v.state = 2;
  },
  ld_audio_resume__deps: ['$LD'],
  ld_audio_resume: function(channel, serial) {
    const v = LD.voice(channel, serial);
    if (!v || v.state !== 2) return;
    v.state = 1;
    LD.startVoice(v);
  },
  ld_audio_volume__deps: ['$LD'],
  ld_audio_volume: function(channel, serial, volume) {
    const v = LD.voice(channel, serial);
    if (v && v.gain) v.gain.gain.value = volume;
  },
  ld_audio_state__deps: ['$LD'],
  ld_audio_state: function(channel, serial) {
    const v = LD.voice(channel, serial);
    return v ? v.state : 0;
  },

  ld_storage_get__deps: ['$LD'],
  ld_storage_get: function(key) {
    try {
      const text = window.localStorage.getItem(UTF8ToString(key));
      return text === null ? 0 : LD.text(text);
    } catch (err) {
      return 0;  // storage switched off: nothing saved to find
    }
  },
  ld_storage_set__deps: ['$LD'],
  ld_storage_set: function(key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 0;
    } catch (err) {
      return LD.text(String((err && err.name) || err));
    }
  },
  ld_storage_remove: function(key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
    } catch (err) { /* nothing to remove */ }
  },
  // Another page of the game (a tab, the installed copy) stored under the key: the store merges
  // it in. The browser tells every page but the one that wrote.
  ld_storage_listen: function(key) {
    const name = UTF8ToString(key);
    window.addEventListener('storage', (e) => {
      if (e.key === null || e.key === name) _ld_storage_changed();
    });
  },
  // Progress cannot be kept in this browser: a short note over the top of the game, in the
  // player's language (the program gives the text); it lets every touch through and goes away.
  ld_storage_note: function(text) {
    if (document.getElementById('save-note')) return;
    const note = document.createElement('div');
    note.id = 'save-note';
    note.setAttribute('role', 'status');
    note.textContent = UTF8ToString(text);
    note.style.cssText = 'position:fixed;left:50%;top:max(12px,env(safe-area-inset-top));' +
        'transform:translateX(-50%);max-width:90vw;padding:10px 18px;border-radius:12px;' +
        'background:rgba(11,15,42,0.92);color:#fff;font:15px/1.35 sans-serif;text-align:center;' +
        'box-shadow:0 4px 16px rgba(0,0,0,0.5);pointer-events:none;transition:opacity 0.6s;';
    document.body.appendChild(note);
    setTimeout(() => { note.style.opacity = '0'; }, 7000);
    setTimeout(() => note.remove(), 7700);
  },
});
