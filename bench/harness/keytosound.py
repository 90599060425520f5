#!/usr/bin/env python3
"""Drives the game through the X test extension on one sound server and prints
one line per figure, `name value`, for sound-stream.sh.

  ZV_WINDOW=id ZV_MENU=height keytosound.py GAME_PID SERVER_PIDS SOUNDREF

SERVER_PIDS: the sound server's processes, comma separated. SOUNDREF: the
minimal reference client, run beside the game through the same server.

Key to sound: the null sink's monitor is recorded at 2 ms blocks while
ZV_SOUND_GAMES games are typed a key every 0.4 s. Four references play the
same kind of sound through the same server: a warm stream and a fresh one
whose keys come through the X server (grabbed keys the game never sees), and
the same pair fed through a pipe. Before the first key of each game the two
fresh streams play; the warm ones play during each game's replay, when the
game is silent. Two hits of each game come at gaps around the moment the
game's stream goes to sleep (ZV_SLEEP_MS after a sound ends).

Then CPU: games typed at a true 70 ms a key, keys sent at fixed deadlines;
the game's and the server's CPU is summed over the typing and over the replay
after Z until each window holds ZV_WINDOW_S seconds, ZV_WINDOWS times. The pace
is checked at the X server: the game stores the X server's stamp of each key.
"""
import ctypes
import os
import statistics
import subprocess
import sys
import threading
import time

game_pid = int(sys.argv[1])
server_pids = [int(p) for p in sys.argv[2].split(",")]
soundref = sys.argv[3]
GAMES = int(os.environ.get("ZV_SOUND_GAMES", "10"))
WINDOW_S = float(os.environ.get("ZV_WINDOW_S", "30"))
WINDOWS = int(os.environ.get("ZV_WINDOWS", "2"))
SLEEP_MS = float(os.environ.get("ZV_SLEEP_MS", "0"))
RATE = 48000
THRESHOLD = 2000
SOUND = 0.35
ASLEEP = 2.5
PACE = 0.070
REPLAY = 2.5
LETTERS = "abcdefghijklmnopqrstuvwxyz"

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
codes = {c: x11.XKeysymToKeycode(display, x11.XStringToKeysym(c.encode())) for c in LETTERS}


def press(letter):
    """Presses and releases a key; returns the moment the press left."""
    code = codes.get(letter, letter)
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XFlush(display)
    stamp = time.monotonic()
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    return stamp


def sleep_until(moment):
    while True:
        left = moment - time.monotonic()
        if left <= 0:
            return
        time.sleep(left)


def cpu_ns(pids):
    total = 0
    for pid in pids:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
    return total


window, menu = os.environ["ZV_WINDOW"], int(os.environ["ZV_MENU"])


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False)


def next_game():
    """The menu's first item starts the next game."""
    xdotool("mousemove", "--window", window, "20", str(menu // 2), "click", "1")
    time.sleep(0.3)
    xdotool("key", "--clearmodifiers", "Down", "Return")


chunks = []  # (arrival, samples)


def listen(stream):
    while True:
        data = os.read(stream.fileno(), 4096)
        if not data:
            return
        chunks.append((time.monotonic(), data[: len(data) // 2 * 2]))


def reference(mode, key=None):
    """A reference client; with a key, it plays on that key's press at the X server."""
    args = [soundref, mode] + ([str(codes[key])] if key else [])
    ref = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    ref.stdout.readline()
    return ref


def play(ref):
    ref.stdin.write("\n")
    ref.stdin.flush()
    return time.monotonic()


# The X-fed references' keys: grabbed by them, never seen by the game.
REF_KEYS = {"xwarm": "F11", "xfresh": "F12"}
for key in REF_KEYS.values():
    codes[key] = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))


# --- key to sound ---------------------------------------------------------
xdotool("mousemove", "--window", window, "230", str(menu + 314), "click", "1")
time.sleep(0.2)
xdotool("type", "--delay", "30", "Bench")
xdotool("key", "Return")
recorder = subprocess.Popen(
    ["parec", "-d", "null.monitor", "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
     "--latency-msec=2"], stdout=subprocess.PIPE)
threading.Thread(target=listen, args=(recorder.stdout,), daemon=True).start()
refs = {"pipewarm": reference("warm"), "pipefresh": reference("fresh"),
        "xwarm": reference("warm", REF_KEYS["xwarm"]), "xfresh": reference("fresh", REF_KEYS["xfresh"])}


def sound(kind):
    """One reference's sound; returns the moment it was asked for."""
    return press(REF_KEYS[kind]) if kind in REF_KEYS else play(refs[kind])


REF_GAP = 0.25  # the references' sounds last 0.1 s
events = []  # (kind, moment, game)
gaps = [-0.020, -0.005, 0.0, 0.005, 0.020] if SLEEP_MS else []
EDGES_AT = (6, 16)  # which keys of a game come at a gap around the sleep
for game in range(GAMES):
    if game:
        next_game()
    time.sleep(2.0 + ASLEEP)  # the intro, then the ring waits with the game's stream asleep
    for kind in ("xfresh", "pipefresh")[:: 1 if game % 2 else -1]:
        events.append((kind, sound(kind), game))
        time.sleep(0.3)
    time.sleep(0.3)
    last = press("a")
    events.append(("first", last, game))
    typed = last
    for i, letter in enumerate(LETTERS[1:], start=1):
        if gaps and i in EDGES_AT:
            # The game's stream goes to sleep SLEEP_MS after its sound ends.
            gap = gaps[(game * len(EDGES_AT) + EDGES_AT.index(i)) % len(gaps)]
            sleep_until(last + SOUND + SLEEP_MS / 1000 + gap)
            kind = "edge"
        else:
            sleep_until(last + 0.4)
            kind = "hit"
        last = press(letter)
        events.append((kind, last, game))
    # The replay after Z takes as long as the typing, and is silent: the warm
    # references play in it.
    replay_end = last + (last - typed) + 1.0
    moment = last + SOUND + 0.1
    turn = game
    while moment < replay_end - REF_GAP:
        sleep_until(moment)
        kind = ("xwarm", "pipewarm")[turn % 2]
        events.append((kind, sound(kind), game))
        turn += 1
        moment += REF_GAP
    sleep_until(replay_end)
time.sleep(0.5)
recorder.terminate()
recorder.wait()
# What a stream open at a short buffer costs the server, the reference's
# warm stream alone (the game's asleep).
for kind in ("xwarm", "xfresh", "pipefresh"):
    refs[kind].terminate()
    refs[kind].wait()
time.sleep(2.0)
v0, t0 = cpu_ns(server_pids), time.monotonic()
time.sleep(WINDOW_S / 3)
v1, t1 = cpu_ns(server_pids), time.monotonic()
print("ref_open_server", "%.2f" % (100 * (v1 - v0) / 1e9 / (t1 - t0)))
refs["pipewarm"].stdin.close()
refs["pipewarm"].wait()

# A sound is heard when the monitor delivers the block holding its first loud
# sample after 20 ms of quiet: an upper bound, the recorder's 2 ms blocks included.
onsets, quiet = [], 0
for arrival, data in chunks:
    samples = memoryview(data).cast("h")
    for k, value in enumerate(samples):
        if abs(value) >= THRESHOLD:
            if quiet >= RATE // 50:
                onsets.append(arrival)
            quiet = 0
        else:
            quiet += 1

KINDS = ("first", "hit", "edge", "xwarm", "xfresh", "pipewarm", "pipefresh")
latency = {kind: [] for kind in KINDS}
per_game = {}  # (kind, game): latencies
missed = 0
for n, (kind, moment, game) in enumerate(events):
    # Up to the next event: a missed sound is not taken for the next one's.
    until = min(0.35, events[n + 1][1] - moment) if n + 1 < len(events) else 0.35
    after = [t - moment for t in onsets if -0.002 <= t - moment < until]
    if after:
        latency[kind].append(after[0] * 1000)
        group = "game" if kind in ("first", "hit", "edge") else kind
        per_game.setdefault((group, game), []).append(after[0] * 1000)
    else:
        missed += 1


def p99(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * 0.99))]


latency["game"] = latency["first"] + latency["hit"] + latency["edge"]
print("events", len(events))
print("missed", missed)
for name, values in latency.items():
    if values:
        print(name + "_n", len(values))
        print(name + "_median", "%.1f" % statistics.median(values))
        print(name + "_p99", "%.1f" % p99(values))
        print(name + "_worst", "%.1f" % max(values))
# The spread over repeats: each game's median.
for name in ("game", "xwarm", "pipewarm"):
    medians = [statistics.median(v) for (group, _), v in per_game.items() if group == name]
    if medians:
        print(name + "_spread", "%.1f–%.1f" % (min(medians), max(medians)))
if os.environ.get("ZV_DEBUG"):
    for kind, values in latency.items():
        print(kind, " ".join("%.1f" % v for v in values), file=sys.stderr)

# --- CPU at a true 70 ms a key ----------------------------------------------
typing, replay = [], []  # per window: share of a core, game and server


def share(window_list, game_ns, server_ns, seconds):
    if not window_list or window_list[-1]["s"] >= WINDOW_S:
        window_list.append({"g": 0, "v": 0, "s": 0.0})
    w = window_list[-1]
    w["g"] += game_ns
    w["v"] += server_ns
    w["s"] += seconds


def full(windows):
    return len(windows) >= WINDOWS and windows[WINDOWS - 1]["s"] >= WINDOW_S


sent_gaps = []
# Waiting for A with the stream asleep.
next_game()
time.sleep(2.0 + 1.0 + SOUND + SLEEP_MS / 1000 + 1.0)
g0, v0, t0 = cpu_ns([game_pid]), cpu_ns(server_pids), time.monotonic()
time.sleep(WINDOW_S)
g1, v1, t1 = cpu_ns([game_pid]), cpu_ns(server_pids), time.monotonic()
waiting = [{"g": g1 - g0, "v": v1 - v0, "s": t1 - t0}]
for letter in LETTERS:
    press(letter)
    time.sleep(PACE)
time.sleep(REPLAY + 1.5)
while not (full(typing) and full(replay)):
    next_game()
    time.sleep(2.0 + 1.0)
    g0, v0, t0 = cpu_ns([game_pid]), cpu_ns(server_pids), time.monotonic()
    stamps = []
    for i, letter in enumerate(LETTERS):
        sleep_until(t0 + i * PACE)
        stamps.append(press(letter))
    sleep_until(t0 + 26 * PACE)
    g1, v1, t1 = cpu_ns([game_pid]), cpu_ns(server_pids), time.monotonic()
    sent_gaps += [(b - a) * 1000 for a, b in zip(stamps, stamps[1:])]
    share(typing, g1 - g0, v1 - v0, t1 - t0)
    time.sleep(REPLAY)
    g2, v2, t2 = cpu_ns([game_pid]), cpu_ns(server_pids), time.monotonic()
    share(replay, g2 - g1, v2 - v1, t2 - t1)
    time.sleep(1.5)


def report(name, windows):
    totals = [100 * (w["g"] + w["v"]) / 1e9 / w["s"] for w in windows]
    games = [100 * w["g"] / 1e9 / w["s"] for w in windows]
    servers = [100 * w["v"] / 1e9 / w["s"] for w in windows]
    print(name + "_median", "%.2f" % statistics.median(totals))
    print(name + "_min", "%.2f" % min(totals))
    print(name + "_max", "%.2f" % max(totals))
    print(name + "_game", "%.2f" % statistics.median(games))
    print(name + "_server", "%.2f" % statistics.median(servers))
    print(name + "_windows", "%d×%.0f" % (len(windows), statistics.median(w["s"] for w in windows)))


report("waiting", waiting)
report("typing", typing[:WINDOWS])
report("replay", replay[:WINDOWS])
print("sent_gap_median", "%.1f" % statistics.median(sent_gaps))
print("sent_gap_max", "%.1f" % max(sent_gaps))
