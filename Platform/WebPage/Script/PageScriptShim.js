// The page's side of the script layer, in the page's own language: the window,
// document and DOM, timers, console, location and navigator of a page, and the
// player's clock and a fixed seed behind Date and Math.random. PageScript runs
// it first in every page's heap. The natives it calls live on __page
// (PageScript.cpp): frame(src) for an IFRAME that navigates, changed() when the
// document changed, parse(html, tag) for markup, count(n) for the element
// budget, now() for the player's clock in milliseconds, log(text),
// navigate(url), listening(type) for an event nothing here sends, and
// refuse(what) for what a page may not have past its budget (logged once).
var window = this;
(function (global, natives) {
var self = global;
global.self = global; global.top = global; global.parent = global; global.frames = global;
var ELEMENT = 1, TEXT = 3, DOCUMENT = 9, FRAGMENT = 11;
var VOID = { area: 1, base: 1, br: 1, col: 1, embed: 1, hr: 1, img: 1, input: 1, keygen: 1, link: 1, meta: 1,
             param: 1, source: 1, track: 1, wbr: 1 };
var document;

function Node() {}
Node.prototype.ELEMENT_NODE = ELEMENT; Node.prototype.TEXT_NODE = TEXT; Node.prototype.DOCUMENT_NODE = DOCUMENT;
function connected(node) {
    while (node) { if (node === document) return true; node = node.parentNode; }
    return false;
}
function changed(node) { if (connected(node)) natives.changed(); }
function sibling(node, step) {
    if (!node.parentNode) return null;
    var list = node.parentNode.childNodes, at = list.indexOf(node) + step;
    return at >= 0 && at < list.length ? list[at] : null;
}
function textOf(node) {
    if (node.nodeType === TEXT) return node.data;
    var out = [], stack = [node];
    while (stack.length) {
        var n = stack.pop();
        if (n.nodeType === TEXT) { out.push(n.data); continue; }
        for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
    }
    return out.join('');
}
function frameNavigations(node) {
    var stack = [node];
    while (stack.length) {
        var n = stack.pop();
        if (n.nodeType !== ELEMENT) continue;
        if (n.tagName === 'IFRAME') { var src = n.getAttribute('src'); if (src !== null) natives.frame(src); }
        for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
    }
}
function detach(child) {
    if (child.parentNode) {
        var list = child.parentNode.childNodes, at = list.indexOf(child);
        if (at >= 0) list.splice(at, 1);
        changed(child.parentNode);
        child.parentNode = null;
    }
}
function insert(parent, child, before) {
    if (!child || typeof child.nodeType !== 'number') throw new TypeError('not a node');
    if (child.nodeType === FRAGMENT) {
        var moved = child.childNodes.slice();
        for (var k = 0; k < moved.length; k++) insert(parent, moved[k], before);
        return child;
    }
    for (var up = parent; up; up = up.parentNode)
        if (up === child) throw new Error('HierarchyRequestError: a node cannot hold itself');
    detach(child);
    var at = before ? parent.childNodes.indexOf(before) : -1;
    if (before && at < 0) throw new Error('NotFoundError: not a child of this node');
    if (at < 0) parent.childNodes.push(child); else parent.childNodes.splice(at, 0, child);
    child.parentNode = parent;
    if (connected(parent)) { natives.changed(); frameNavigations(child); }
    return child;
}
Object.defineProperties(Node.prototype, {
    firstChild: { get: function () { return this.childNodes[0] || null; } },
    lastChild: { get: function () { return this.childNodes[this.childNodes.length - 1] || null; } },
    nextSibling: { get: function () { return sibling(this, 1); } },
    previousSibling: { get: function () { return sibling(this, -1); } },
    parentElement: { get: function () { return this.parentNode && this.parentNode.nodeType === ELEMENT ? this.parentNode : null; } },
    ownerDocument: { get: function () { return document; } },
    isConnected: { get: function () { return connected(this); } },
    textContent: {
        get: function () { return this.nodeType === DOCUMENT ? null : textOf(this); },
        set: function (value) {
            if (this.nodeType === TEXT) { this.data = String(value); changed(this); return; }
            var old = this.childNodes.slice();
            for (var i = 0; i < old.length; i++) old[i].parentNode = null;
            this.childNodes = [];
            var text = value === null || value === undefined ? '' : String(value);
            if (text !== '') insert(this, new Text(text), null);
            changed(this);
        }
    }
});
Node.prototype.appendChild = function (child) { return insert(this, child, null); };
Node.prototype.insertBefore = function (child, before) { return insert(this, child, before || null); };
Node.prototype.removeChild = function (child) {
    if (!child || child.parentNode !== this) throw new Error('NotFoundError: not a child of this node');
    detach(child);
    return child;
};
Node.prototype.replaceChild = function (child, old) { insert(this, child, old); return this.removeChild(old); };
Node.prototype.hasChildNodes = function () { return this.childNodes.length > 0; };
Node.prototype.contains = function (other) {
    for (; other; other = other.parentNode) if (other === this) return true;
    return false;
};
Node.prototype.addEventListener = function (type, listener) {
    if (typeof listener !== 'function' && !(listener && typeof listener.handleEvent === 'function')) return;
    var map = this.__listeners || (this.__listeners = {});
    (map[type] || (map[type] = [])).push(listener);
    if (this !== global && this !== document || (type !== 'load' && type !== 'DOMContentLoaded')) natives.listening(type);
};
Node.prototype.removeEventListener = function (type, listener) {
    var list = this.__listeners && this.__listeners[type];
    if (list) { var at = list.indexOf(listener); if (at >= 0) list.splice(at, 1); }
};
Node.prototype.dispatchEvent = function (event) {
    var list = (this.__listeners && this.__listeners[event.type] || []).slice();
    event.target = event.target || this; event.currentTarget = this;
    for (var i = 0; i < list.length; i++) {
        if (typeof list[i] === 'function') list[i].call(this, event); else list[i].handleEvent(event);
    }
    var handler = this['on' + event.type];
    if (typeof handler === 'function') handler.call(this, event);
    return !event.defaultPrevented;
};

function Text(data) { this.nodeType = TEXT; this.nodeName = '#text'; this.data = String(data); this.childNodes = []; this.parentNode = null; }
Text.prototype = Object.create(Node.prototype);
Object.defineProperty(Text.prototype, 'nodeValue', { get: function () { return this.data; }, set: function (v) { this.data = String(v); changed(this); } });
Object.defineProperty(Text.prototype, 'length', { get: function () { return this.data.length; } });

function styleName(property) { return property.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }); }
function readStyle(element) {
    var declarations = {}, order = [], text = element.getAttribute('style') || '';
    var parts = text.split(';');
    for (var i = 0; i < parts.length; i++) {
        var colon = parts[i].indexOf(':');
        if (colon < 0) continue;
        var name = parts[i].slice(0, colon).trim().toLowerCase();
        if (!name) continue;
        if (!(name in declarations)) order.push(name);
        declarations[name] = parts[i].slice(colon + 1).trim();
    }
    return { values: declarations, order: order };
}
function writeStyle(element, style) {
    var parts = [];
    for (var i = 0; i < style.order.length; i++) {
        var value = style.values[style.order[i]];
        if (value !== undefined && value !== '') parts.push(style.order[i] + ': ' + value);
    }
    element.setAttribute('style', parts.join('; '));
}
function styleOf(element) {
    return new Proxy({}, {
        get: function (target, property) {
            if (property === 'cssText') return element.getAttribute('style') || '';
            if (property === 'setProperty') return function (name, value) { var s = readStyle(element); if (!(name in s.values)) s.order.push(name); s.values[name] = String(value); writeStyle(element, s); };
            if (property === 'getPropertyValue') return function (name) { var v = readStyle(element).values[name]; return v === undefined ? '' : v; };
            if (property === 'removeProperty') return function (name) { var s = readStyle(element); var v = s.values[name]; delete s.values[name]; writeStyle(element, s); return v === undefined ? '' : v; };
            if (typeof property !== 'string') return undefined;
            var value = readStyle(element).values[styleName(property)];
            return value === undefined ? '' : value;
        },
        set: function (target, property, value) {
            if (property === 'cssText') { element.setAttribute('style', String(value)); return true; }
            var s = readStyle(element), name = styleName(String(property));
            if (!(name in s.values)) s.order.push(name);
            s.values[name] = value === null || value === undefined ? '' : String(value);
            writeStyle(element, s);
            return true;
        }
    });
}

function Element(tag) {
    natives.count(1);
    this.nodeType = ELEMENT;
    this.localName = String(tag).toLowerCase();
    this.tagName = this.localName.toUpperCase();
    this.nodeName = this.tagName;
    this.__attributes = [];
    this.childNodes = [];
    this.parentNode = null;
}
Element.prototype = Object.create(Node.prototype);
Element.prototype.getAttribute = function (name) {
    name = String(name).toLowerCase();
    for (var i = 0; i < this.__attributes.length; i++) if (this.__attributes[i][0] === name) return this.__attributes[i][1];
    return null;
};
Element.prototype.hasAttribute = function (name) { return this.getAttribute(name) !== null; };
Element.prototype.setAttribute = function (name, value) {
    name = String(name).toLowerCase(); value = String(value);
    var found = false;
    for (var i = 0; i < this.__attributes.length; i++) if (this.__attributes[i][0] === name) { this.__attributes[i][1] = value; found = true; }
    if (!found) this.__attributes.push([name, value]);
    if (connected(this)) { natives.changed(); if (this.tagName === 'IFRAME' && name === 'src') natives.frame(value); }
};
Element.prototype.removeAttribute = function (name) {
    name = String(name).toLowerCase();
    this.__attributes = this.__attributes.filter(function (a) { return a[0] !== name; });
    changed(this);
};
Element.prototype.getElementsByTagName = function (tag) { return collect(this, function (e) { return tag === '*' || e.localName === String(tag).toLowerCase(); }); };
Element.prototype.getElementsByClassName = function (names) {
    var wanted = String(names).split(/\s+/).filter(function (n) { return n; });
    return collect(this, function (e) {
        var have = ' ' + (e.getAttribute('class') || '') + ' ';
        for (var i = 0; i < wanted.length; i++) if (have.indexOf(' ' + wanted[i] + ' ') < 0) return false;
        return wanted.length > 0;
    });
};
Element.prototype.cloneNode = function (deep) { return clone(this, deep); };
Element.prototype.focus = function () {}; Element.prototype.blur = function () {};
var REFLECTED = { id: 'id', className: 'class', src: 'src', href: 'href', name: 'name', type: 'type', value: 'value',
                  title: 'title', alt: 'alt', rel: 'rel', action: 'action', method: 'method', target: 'target',
                  lang: 'lang', dir: 'dir', htmlFor: 'for', width: 'width', height: 'height' };
Object.keys(REFLECTED).forEach(function (property) {
    var attribute = REFLECTED[property];
    Object.defineProperty(Element.prototype, property, {
        get: function () { var v = this.getAttribute(attribute); return v === null ? '' : v; },
        set: function (v) { this.setAttribute(attribute, v); }
    });
});
Object.defineProperties(Element.prototype, {
    children: { get: function () { return this.childNodes.filter(function (n) { return n.nodeType === ELEMENT; }); } },
    childElementCount: { get: function () { return this.children.length; } },
    firstElementChild: { get: function () { return this.children[0] || null; } },
    lastElementChild: { get: function () { var c = this.children; return c[c.length - 1] || null; } },
    style: { get: function () { return this.__style || (this.__style = styleOf(this)); } },
    innerText: { get: function () { return this.textContent; }, set: function (v) { this.textContent = v; } },
    innerHTML: {
        get: function () { return natives.serialize(exportNode(this)); },
        set: function (html) {
            var old = this.childNodes.slice();
            for (var i = 0; i < old.length; i++) old[i].parentNode = null;
            this.childNodes = [];
            var parsed = natives.parse(html === null || html === undefined ? '' : String(html), this.localName);
            for (var k = 0; k < parsed.length; k++) insert(this, importNode(parsed[k]), null);
            changed(this);
        }
    },
    outerHTML: { get: function () { var holder = { childNodes: [this], nodeType: ELEMENT, localName: 'div', __attributes: [] }; return natives.serialize(exportNode(holder)); } },
    classList: { get: function () {
        var element = this;
        function names() { return (element.getAttribute('class') || '').split(/\s+/).filter(function (n) { return n; }); }
        return {
            contains: function (n) { return names().indexOf(n) >= 0; },
            add: function () { var list = names(); for (var i = 0; i < arguments.length; i++) if (list.indexOf(arguments[i]) < 0) list.push(arguments[i]); element.setAttribute('class', list.join(' ')); },
            remove: function () { var drop = Array.prototype.slice.call(arguments); element.setAttribute('class', names().filter(function (n) { return drop.indexOf(n) < 0; }).join(' ')); },
            toggle: function (n) { if (this.contains(n)) { this.remove(n); return false; } this.add(n); return true; }
        };
    } }
});

function collect(root, test) {
    var found = [], stack = root.childNodes.slice().reverse();
    while (stack.length) {
        var n = stack.pop();
        if (n.nodeType !== ELEMENT) continue;
        if (test(n)) found.push(n);
        for (var i = n.childNodes.length - 1; i >= 0; i--) stack.push(n.childNodes[i]);
    }
    return found;
}
function clone(node, deep) {
    if (node.nodeType === TEXT) return new Text(node.data);
    var copy = new Element(node.localName);
    copy.__attributes = node.__attributes.map(function (a) { return [a[0], a[1]]; });
    if (deep) for (var i = 0; i < node.childNodes.length; i++) insert(copy, clone(node.childNodes[i], true), null);
    return copy;
}

// Markup trees cross to the native side as arrays: a text is a string, an element [name, [name, value, ...], [children]].
function importNode(tree) {
    if (typeof tree === 'string') return new Text(tree);
    var root = new Element(tree[0]), stack = [[root, tree]];
    while (stack.length) {
        var pair = stack.pop(), element = pair[0], source = pair[1];
        for (var a = 0; a + 1 < source[1].length; a += 2) element.__attributes.push([source[1][a], source[1][a + 1]]);
        for (var c = 0; c < source[2].length; c++) {
            var child = source[2][c];
            if (typeof child === 'string') { var text = new Text(child); text.parentNode = element; element.childNodes.push(text); continue; }
            var made = new Element(child[0]);
            made.parentNode = element; element.childNodes.push(made);
            stack.push([made, child]);
        }
    }
    return root;
}
function exportNode(node) {
    var root = [node.localName, [], []], stack = [[node, root]];
    while (stack.length) {
        var pair = stack.pop(), from = pair[0], to = pair[1];
        for (var a = 0; a < from.__attributes.length; a++) to[1].push(from.__attributes[a][0], from.__attributes[a][1]);
        for (var c = 0; c < from.childNodes.length; c++) {
            var child = from.childNodes[c];
            if (child.nodeType === TEXT) { to[2].push(child.data); continue; }
            var made = [child.localName, [], []];
            to[2].push(made);
            stack.push([child, made]);
        }
    }
    return root;
}

function Document() {
    this.nodeType = DOCUMENT; this.nodeName = '#document'; this.childNodes = []; this.parentNode = null;
}
Document.prototype = Object.create(Node.prototype);
Document.prototype.createElement = function (tag) { return new Element(tag); };
Document.prototype.createTextNode = function (data) { return new Text(data); };
Document.prototype.createDocumentFragment = function () {
    var fragment = new Element('#fragment'); fragment.nodeType = FRAGMENT; fragment.nodeName = '#document-fragment';
    return fragment;
};
Document.prototype.createEvent = function () { return new Event(''); };
Document.prototype.getElementById = function (id) {
    id = String(id);
    var found = collect(this, function (e) { return e.getAttribute('id') === id; });
    return found[0] || null;
};
Document.prototype.getElementsByTagName = Element.prototype.getElementsByTagName;
Document.prototype.getElementsByClassName = Element.prototype.getElementsByClassName;
function child(parent, name) {
    if (!parent) return null;
    for (var i = 0; i < parent.childNodes.length; i++) if (parent.childNodes[i].localName === name) return parent.childNodes[i];
    return null;
}
Object.defineProperties(Document.prototype, {
    documentElement: { get: function () { return child(this, 'html'); } },
    head: { get: function () { return child(this.documentElement, 'head'); } },
    body: { get: function () { return child(this.documentElement, 'body'); } },
    title: {
        get: function () { var t = this.getElementsByTagName('title')[0]; return t ? t.textContent.replace(/\s+/g, ' ').trim() : ''; },
        set: function (value) {
            var t = this.getElementsByTagName('title')[0];
            if (!t && this.head) t = this.head.appendChild(new Element('title'));
            if (t) t.textContent = value;
        }
    },
    URL: { get: function () { return natives.url(); } },
    documentURI: { get: function () { return natives.url(); } },
    readyState: { get: function () { return 'complete'; } },
    location: { get: function () { return global.location; }, set: function (v) { natives.navigate(String(v)); } }
});

function Event(type, init) { this.type = String(type); this.defaultPrevented = false; this.bubbles = !!(init && init.bubbles); }
Event.prototype.preventDefault = function () { this.defaultPrevented = true; };
Event.prototype.stopPropagation = function () {};
Event.prototype.initEvent = function (type) { this.type = String(type); };
global.Event = Event;
global.Node = Node; global.Element = Element; global.HTMLElement = Element; global.Text = Text;

document = new Document();
global.document = document;

global.__buildDocument = function (tree) {
    document.childNodes = [];
    var root = importNode(tree);
    root.parentNode = document;
    document.childNodes.push(root);
};
global.__exportDocument = function () { return exportNode(document.documentElement); };
global.__fireLoad = function () {
    document.dispatchEvent(new Event('DOMContentLoaded'));
    global.dispatchEvent(new Event('load'));
};
global.addEventListener = Node.prototype.addEventListener;
global.removeEventListener = Node.prototype.removeEventListener;
global.dispatchEvent = Node.prototype.dispatchEvent;

// Timers run on the player's clock, in the order they fall due: a heap ordered by due time, then
// by the order they were set; a cleared timer leaves the heap when it comes to the top. A page
// has no more than natives.maxTimers waiting.
var timerHeap = [], liveTimers = {}, liveTimerCount = 0, nextTimer = 1, timerOrder = 0;
function earlier(a, b) { return a.due < b.due || (a.due === b.due && a.order < b.order); }
function pushTimer(timer) {
    var at = timerHeap.length;
    timerHeap.push(timer);
    while (at > 0) {
        var up = (at - 1) >> 1;
        if (!earlier(timerHeap[at], timerHeap[up])) break;
        var t = timerHeap[at]; timerHeap[at] = timerHeap[up]; timerHeap[up] = t; at = up;
    }
}
function popTimer() {
    var top = timerHeap[0], last = timerHeap.pop();
    if (timerHeap.length) {
        timerHeap[0] = last;
        var at = 0, n = timerHeap.length;
        for (;;) {
            var l = at * 2 + 1, r = l + 1, least = at;
            if (l < n && earlier(timerHeap[l], timerHeap[least])) least = l;
            if (r < n && earlier(timerHeap[r], timerHeap[least])) least = r;
            if (least === at) break;
            var t = timerHeap[at]; timerHeap[at] = timerHeap[least]; timerHeap[least] = t; at = least;
        }
    }
    return top;
}
function topTimer() {
    while (timerHeap.length && timerHeap[0].cleared) popTimer();
    return timerHeap.length ? timerHeap[0] : null;
}
function addTimer(callback, delay, args, repeat) {
    if (liveTimerCount >= natives.maxTimers) { natives.refuse(natives.maxTimers + ' waiting timers'); return 0; }
    // Cleared timers still in the heap go once they outnumber the live ones.
    if (timerHeap.length > 2 * liveTimerCount + 16) {
        var kept = timerHeap.filter(function (t) { return !t.cleared; });
        timerHeap = [];
        for (var k = 0; k < kept.length; k++) pushTimer(kept[k]);
    }
    var ms = Math.max(0, Number(delay) || 0);
    var id = nextTimer++;
    var timer = { id: id, due: natives.now() + ms, order: timerOrder++, callback: callback, args: args, repeat: repeat ? Math.max(ms, 1) : 0, cleared: false };
    liveTimers[id] = timer; liveTimerCount++;
    pushTimer(timer);
    return id;
}
function clearTimer(id) {
    var timer = liveTimers[id];
    if (!timer) return;
    timer.cleared = true;
    delete liveTimers[id]; liveTimerCount--;
}
global.setTimeout = function (callback, delay) { return addTimer(callback, delay, Array.prototype.slice.call(arguments, 2), false); };
global.setInterval = function (callback, delay) { return addTimer(callback, delay, Array.prototype.slice.call(arguments, 2), true); };
global.clearTimeout = global.clearInterval = function (id) { clearTimer(id); };
global.__nextTimer = function () { var top = topTimer(); return top ? top.due : -1; };
// Runs one timer that is due, if any; true when it did.
global.__runTimer = function (now) {
    var timer = topTimer();
    if (!timer || timer.due > now) return false;
    popTimer();
    if (timer.repeat) { timer.due = now + timer.repeat; timer.order = timerOrder++; pushTimer(timer); }
    else { delete liveTimers[timer.id]; liveTimerCount--; }
    if (typeof timer.callback === 'function') timer.callback.apply(global, timer.args);
    else (0, eval)(String(timer.callback));
    return true;
};

global.console = {};
['log', 'info', 'warn', 'error', 'debug'].forEach(function (level) {
    global.console[level] = function () { natives.log(Array.prototype.map.call(arguments, String).join(' ')); };
});

var location = {
    assign: function (url) { natives.navigate(String(url)); },
    replace: function (url) { natives.navigate(String(url)); },
    reload: function () { natives.navigate(natives.url()); },
    toString: function () { return natives.url(); }
};
Object.defineProperty(location, 'href', { get: function () { return natives.url(); }, set: function (v) { natives.navigate(String(v)); } });
Object.defineProperty(global, 'location', { get: function () { return location; }, set: function (v) { natives.navigate(String(v)); } });
global.navigator = { userAgent: natives.userAgent(), language: 'en', onLine: true };

// Time and chance follow the player's clock and a fixed seed, so a page behaves the same in every run.
var RealDate = Date;
function PageDate(a, b, c, d, e, f, g) {
    var n = arguments.length;
    if (!(this instanceof PageDate)) return new RealDate(natives.now()).toString();
    if (n === 0) return new RealDate(natives.now());
    if (n === 1) return new RealDate(a);
    return new RealDate(a, b, n > 2 ? c : 1, n > 3 ? d : 0, n > 4 ? e : 0, n > 5 ? f : 0, n > 6 ? g : 0);
}
PageDate.prototype = RealDate.prototype;
PageDate.now = function () { return natives.now(); };
PageDate.parse = RealDate.parse;
PageDate.UTC = RealDate.UTC;
global.Date = PageDate;
var seed = 0x2545F491;
Math.random = function () {
    seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5;
    return (seed >>> 0) / 4294967296;
};
})(this, __page);
