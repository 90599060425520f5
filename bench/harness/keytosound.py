#!/usr/bin/env python3
"""Drives the game through the X test extension on one sound server and prints
one line per figure, `name value`, for sound-stream.sh.

  ZV_WINDOW=id ZV_MENU=height keytosound.py GAME_PID SERVER_PIDS SOUNDREF

SERVER_PIDS: the sound server's processes, comma separated. SOUNDREF: the
minimal reference client, run beside the game through the same server.

First key to sound: the null sink's monitor is recorded at 2 ms blocks while
games are typed a key every 0.8 s; 0.4 s after each hit the reference client's
warm stream plays, and before the first key of each game (all streams asleep)
the reference client opens a fresh stream. A few hits come at gaps around the
moment the game's stream goes to sleep (ZV_SLEEP_MS after a sound ends).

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
GAMES = int(os.environ.get("ZV_SOUND_GAMES", "3"))
WINDOW_S = float(os.environ.get("ZV_WINDOW_S", "30"))
WINDOWS = int(os.environ.get("ZV_WINDOWS", "3"))
SLEEP_MS = float(os.environ.get("ZV_SLEEP_MS", "0"))
RATE = 48000
THRESHOLD = 2000
SOUND = 0.35
ASLEEP = 3.5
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
    xtst.XTestFakeKeyEvent(display, codes[letter], 1, 0)
    x11.XFlush(display)
    stamp = time.monotonic()
    xtst.XTestFakeKeyEvent(display, codes[letter], 0, 0)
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


def reference(mode):
    ref = subprocess.Popen([soundref, mode], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    ref.stdout.readline()
    return ref


def play(ref):
    ref.stdin.write("\n")
    ref.stdin.flush()
    return time.monotonic()


# --- key to sound ---------------------------------------------------------
xdotool("mousemove", "--window", window, "230", str(menu + 314), "click", "1")
time.sleep(0.2)
xdotool("type", "--delay", "30", "Bench")
xdotool("key", "Return")
recorder = subprocess.Popen(
    ["parec", "-d", "null.monitor", "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
     "--latency-msec=2"], stdout=subprocess.PIPE)
threading.Thread(target=listen, args=(recorder.stdout,), daemon=True).start()
warm, fresh = reference("warm"), reference("fresh")
events = []  # (kind, moment)
gaps = [-0.020, -0.005, 0.0, 0.005, 0.020] if SLEEP_MS else []
for game in range(GAMES):
    if game:
        next_game()
    time.sleep(2.0 + ASLEEP)  # the intro, then the ring waits with every stream asleep
    events.append(("fresh", play(fresh)))
    time.sleep(ASLEEP)
    events.append(("first", press("a")))
    for i, letter in enumerate(LETTERS[1:]):
        if i < len(gaps):
            # The game's stream goes to sleep SLEEP_MS after its sound ends.
            time.sleep(SOUND + SLEEP_MS / 1000 + gaps[i])
            events.append(("edge", press(letter)))
            time.sleep(0.4)
            continue
        time.sleep(0.4)
        events.append(("hit", press(letter)))
        time.sleep(0.4)
        events.append(("warm", play(warm)))
    time.sleep(26 * 0.8 + 1.0)  # the replay
time.sleep(0.5)
recorder.terminate()
recorder.wait()
# What a stream open at a short buffer costs the server, the reference's
# warm stream alone (the game's asleep).
time.sleep(2.0)
v0, t0 = cpu_ns(server_pids), time.monotonic()
time.sleep(WINDOW_S / 3)
v1, t1 = cpu_ns(server_pids), time.monotonic()
print("ref_open_server", "%.2f" % (100 * (v1 - v0) / 1e9 / (t1 - t0)))
for ref in (warm, fresh):
    ref.stdin.close()
    ref.wait()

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

latency = {kind: [] for kind in ("first", "hit", "edge", "warm", "fresh")}
missed = 0
for kind, moment in events:
    after = [t - moment for t in onsets if -0.002 <= t - moment < 0.35]
    if after:
        latency[kind].append(after[0] * 1000)
    else:
        missed += 1


def p99(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * 0.99))]


game_hits = latency["first"] + latency["hit"] + latency["edge"]
print("events", len(events))
print("missed", missed)
for name, values in (("game", game_hits), ("warm", latency["warm"]), ("fresh", latency["fresh"]),
                     ("first", latency["first"]), ("edge", latency["edge"]), ("hit", latency["hit"])):
    if values:
        print(name + "_median", "%.1f" % statistics.median(values))
        print(name + "_p99", "%.1f" % p99(values))
        print(name + "_worst", "%.1f" % max(values))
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
