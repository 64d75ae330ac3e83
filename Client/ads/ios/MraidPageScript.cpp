/*
 * Holds the script that gives an ad page its MRAID calls and carries messages both ways. Calls on
 * `mraid` that need a check test their arguments or the state first and answer a bad one with the
 * page's 'error' event. Good ones go to `mraidbridge`, which loads a "js-call:" address in an
 * iframe that is added and removed at once. The other way, native code hands fireChangeEvent an
 * object of new values; each known key goes to its handler, which stores the value and, for state,
 * viewable and currentPosition, tells the page's listeners. The getters read what is stored and
 * ask nothing of native code.
 */
#include "Client/ads/ios/MraidPageScript.h"

namespace svc {
namespace ads {

namespace {

// The page keeps the container's state; native code only sends change
// events and the ready event. ES5, so that every web view runs it.
const char* const MraidScriptText = R"JS((function () {
var w = window;
var bridge = w.mraidbridge = {};
var mraid = w.mraid = {};
var STATES = mraid.STATES = {LOADING: 'loading', DEFAULT: 'default', RESIZED: 'resized', EXPANDED: 'expanded', HIDDEN: 'hidden'};
var EVENTS = mraid.EVENTS = {ERROR: 'error', READY: 'ready', VIEWABLECHANGE: 'viewableChange', STATECHANGE: 'stateChange', SIZECHANGE: 'sizeChange'};
mraid.CLOSE_BUTTON_POSITION = {TOPLEFT: 'top-left', TOPRIGHT: 'top-right', CENTER: 'center', BOTTOMLEFT: 'bottom-left', BOTTOMRIGHT: 'bottom-right', TOPCENTER: 'top-center', BOTTOMCENTER: 'bottom-center'};
mraid.VERSION = '2.0';

var state = STATES.LOADING;
var placementType = 'unknown';
var viewable = false;
var expandProperties = {width: -1, height: -1, useCustomClose: false, isModal: true};
var expandSizeSet = false;
var resizeProperties = {width: -1, height: -1, offsetX: -1, offsetY: -1, customClosePosition: 'top-right', allowOffscreen: true};
var resizePropertiesSet = false;
var currentPosition = {x: 0, y: 0, width: 0, height: 0};
var defaultPosition = {};
var maxSize = {width: 0, height: 0};
var screenSize = {width: -1, height: -1};
var orientationProperties = {allowOrientationChange: false, forceOrientation: 'none'};
var supportedFeatures = {};
var listeners = {};

function has(object, key) { return Object.prototype.hasOwnProperty.call(object, key); }
function copyInto(target, source) { for (var key in source) { if (has(source, key)) target[key] = source[key]; } }
function isOneOf(object, value) { for (var key in object) { if (has(object, key) && object[key] === value) return true; } return false; }

// Listeners are kept by their source text: two functions of the same text count as one.
function ListenerSet() { this.listeners = {}; this.count = 0; }
ListenerSet.prototype.add = function (listener) {
    var key = String(listener);
    if (has(this.listeners, key)) return;
    this.listeners[key] = listener;
    this.count++;
};
ListenerSet.prototype.remove = function (listener) {
    var key = String(listener);
    if (!has(this.listeners, key)) return false;
    delete this.listeners[key];
    this.count--;
    return true;
};
ListenerSet.prototype.removeAll = function () { this.listeners = {}; this.count = 0; };
ListenerSet.prototype.broadcast = function (args) {
    try {
        for (var key in this.listeners) { if (has(this.listeners, key)) this.listeners[key].apply({}, args); }
    } catch (e) {}
};

function broadcast(event) {
    var set = listeners[event];
    if (set) set.broadcast(Array.prototype.slice.call(arguments, 1));
}
function fireError(message, action) { broadcast(EVENTS.ERROR, message, action); }

function send(command) {
    var frame = document.createElement('IFRAME');
    frame.setAttribute('src', 'js-call:' + command);
    document.documentElement.appendChild(frame);
    frame.parentNode.removeChild(frame);
    frame = null;
}
function withArgs(name, pairs) {
    var parts = [];
    for (var i = 0; i + 1 < pairs.length; i += 2) parts.push(pairs[i] + '=' + pairs[i + 1]);
    return name + '?' + parts.join('&');
}

bridge.callNative = function (command) { send(command); };
bridge.close = function () { send('close'); };
bridge.expand = function (url, properties) {
    send(withArgs('expand', ['url', encodeURIComponent(url || ''), 'width', properties.width,
                             'height', properties.height, 'useCustomClose', properties.useCustomClose]));
};
bridge.open = function (url) { send(withArgs('open', ['url', encodeURIComponent(url)])); };
bridge.playVideo = function (url) { send(withArgs('playVideo', ['url', encodeURIComponent(url)])); };
bridge.useCustomClose = function (flag) { send(withArgs('useCustomClose', ['useCustomClose', flag])); };
bridge.resize = function (p) {
    send(withArgs('resize', ['width', p.width, 'height', p.height, 'offsetX', p.offsetX, 'offsetY', p.offsetY,
                             'customClosePosition', p.customClosePosition, 'allowOffscreen', p.allowOffscreen]));
};

var changeHandlers = {
    state: function (value) {
        var previous = state;
        state = value;
        // The first state after loading is the page's start, not a change.
        if (!(previous === STATES.LOADING && value === STATES.DEFAULT)) broadcast(EVENTS.STATECHANGE, state);
    },
    viewable: function (value) { viewable = value; broadcast(EVENTS.VIEWABLECHANGE, viewable); },
    expandProperties: function (value) { copyInto(expandProperties, value); },
    placementType: function (value) { placementType = value; },
    screenSize: function (value) { copyInto(screenSize, value); },
    currentPosition: function (value) {
        copyInto(currentPosition, value);
        if (!has(defaultPosition, 'width')) copyInto(defaultPosition, value);
        broadcast(EVENTS.SIZECHANGE, value.width, value.height);
    },
    maxSize: function (value) {
        copyInto(maxSize, value);
        if (!expandSizeSet) { expandProperties.width = maxSize.width; expandProperties.height = maxSize.height; }
    },
    support: function (value) { copyInto(supportedFeatures, value); }
};

bridge.fireReadyEvent = function () { broadcast(EVENTS.READY); };
bridge.fireErrorEvent = function (message, action) { broadcast(EVENTS.ERROR, message, action); };
bridge.fireChangeEvent = function (properties) {
    for (var key in properties) {
        if (has(properties, key) && has(changeHandlers, key)) changeHandlers[key](properties[key]);
    }
};

function isNumber(value) { return typeof value === 'number' && !isNaN(value); }
function isFlag(value) { return value === true || value === false; }
var expandValidators = {
    width: function (v) { return isNumber(v) && v >= 0; },
    height: function (v) { return isNumber(v) && v >= 0; },
    useCustomClose: isFlag,
    isModal: isFlag
};
var resizeValidators = {
    width: function (v) { return isNumber(v) && v >= 50; },
    height: function (v) { return isNumber(v) && v >= 50; },
    offsetX: isNumber,
    offsetY: isNumber,
    allowOffscreen: isFlag,
    customClosePosition: function (v) { return typeof v === 'string'; }
};
function validate(properties, validators, action) {
    for (var key in properties) {
        if (!has(properties, key)) continue;
        if (!has(validators, key)) { fireError('Invalid property specified - ' + key + '.', action); return false; }
        if (!validators[key](properties[key])) {
            fireError('Value of property ' + key + '<' + properties[key] + '> is not valid type.', action);
            return false;
        }
    }
    return true;
}
function copyKeys(target, source, keys) {
    for (var i = 0; i < keys.length; i++) { if (has(source, keys[i])) target[keys[i]] = source[keys[i]]; }
}

mraid.addEventListener = function (event, listener) {
    if (!event || !listener) { fireError('Both event and listener are required.', 'addEventListener'); return; }
    if (!isOneOf(EVENTS, event)) { fireError('Unknown event: ' + event, 'addEventListener'); return; }
    if (!listeners[event]) listeners[event] = new ListenerSet();
    listeners[event].add(listener);
};
mraid.removeEventListener = function (event, listener) {
    if (!event) { fireError('Must specify an event.', 'removeEventListener'); return; }
    var set = has(listeners, event) ? listeners[event] : null;
    if (listener) {
        if (!set) { fireError('No listeners currently registered for event', 'removeEventListener'); return; }
        set.remove(listener);
    } else if (set) {
        set.removeAll();
    }
    if (set && set.count === 0) delete listeners[event];
};
mraid.close = function () {
    if (state === STATES.HIDDEN) { fireError('Ad is already hidden', 'close'); return; }
    bridge.close();
};
mraid.expand = function (url) {
    if (state === STATES.EXPANDED) { fireError('Ad is already expanded', 'expand'); return; }
    bridge.expand(url, expandProperties);
};
mraid.resize = function () {
    if (state === STATES.EXPANDED) { fireError('Ad is in expanded state', 'resize'); return; }
    if (!resizePropertiesSet) { fireError('Resize properties are not set', 'resize'); return; }
    bridge.resize(resizeProperties);
};
mraid.open = function (url) {
    if (!url) { fireError('URL is required.', 'open'); return; }
    bridge.open(url);
};
mraid.playVideo = function (url) { bridge.playVideo(url); };
mraid.useCustomClose = function (flag) { expandProperties.useCustomClose = flag; bridge.useCustomClose(flag); };
mraid.setExpandProperties = function (properties) {
    properties = properties || {};
    if (!validate(properties, expandValidators, 'setExpandProperties')) return;
    if (has(properties, 'width') || has(properties, 'height')) expandSizeSet = true;
    copyKeys(expandProperties, properties, ['width', 'height', 'useCustomClose']);
};
mraid.setResizeProperties = function (properties) {
    properties = properties || {};
    if (!validate(properties, resizeValidators, 'setResizeProperties')) return;
    copyKeys(resizeProperties, properties, ['width', 'height', 'offsetX', 'offsetY', 'customClosePosition', 'allowOffscreen']);
    resizePropertiesSet = true;
};
mraid.setOrientationProperties = function () { fireError('setOrientationProperties not supported', 'setOrientationProperties'); };
mraid.createCalendarEvent = function () { fireError('createCalendarEvent is not supported', 'createCalendarEvent'); };
mraid.storePicture = function () { fireError('storePicture is not supported', 'storePicture'); };
mraid.getVersion = function () { return mraid.VERSION; };
mraid.getState = function () { return state; };
mraid.getPlacementType = function () { return placementType; };
mraid.isViewable = function () { return viewable; };
mraid.getExpandProperties = function () { return expandProperties; };
mraid.getResizeProperties = function () { return resizeProperties; };
mraid.getOrientationProperties = function () { return orientationProperties; };
mraid.getMaxSize = function () { return maxSize; };
mraid.getScreenSize = function () { return screenSize; };
mraid.getCurrentPosition = function () { return currentPosition; };
mraid.getDefaultPosition = function () { return defaultPosition; };
mraid.supports = function (feature) { return supportedFeatures[feature]; };
})();)JS";

}

// Some rules of the script are easy to break. Setters check the whole object before they copy:
// {width: 100, height: 40} for a resize changes nothing, since 40 is below 50. The expand size
// follows maxSize until the page sets a width or height of its own. The first currentPosition with
// a width stays as the default position. Addresses are encoded, so that 'a&b' is sent as
// "open?url=a%26b" and its "&" does not start a new pair. Changes are handled in the order of the
// object's keys, so a listener called for one key still sees the old values of later keys.
const std::string& mraidPageScript()
{
    // Made at the first call and never deleted, so the reference holds until the program ends,
    // even for code that runs while other statics are destroyed. The text itself keeps nothing
    // between pages: each run makes new `mraid` and `mraidbridge` objects, with no listeners and
    // the state back at 'loading'.
    static const std::string* script = new std::string(MraidScriptText);
    return *script;
}

}
}
