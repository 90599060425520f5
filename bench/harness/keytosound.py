#!/usr/bin/env python3
"""Drives the game through the X test extension and listens to the null sink's
monitor: prints one line per figure, `name value`, for sound-stream.sh.

  ZV_WINDOW=id ZV_MENU=height keytosound.py GAME_PID SERVER_PID MONITOR GAMES

The game shows its selection panel; a new player is registered, then GAMES
games are typed, each first key after the stream has gone to sleep.
"""
import ctypes
import os
import statistics
import subprocess
import sys
import threading
import time

game_pid, server_pid, monitor, games = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
RATE = 44100
THRESHOLD = 2000  # the sound starts at full strength; silence is exact zeros
KEY_GAP = 0.45    # longer than the sound (350 ms), so every hit starts after silence
ASLEEP = 3.5      # the stream sleeps 2 s after a sound ends

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)


def press(name):
    """Presses and releases a key; returns the moment the press left."""
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XFlush(display)
    stamp = time.monotonic()
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    return stamp


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def idle_cpu(seconds):
    """Percent of one core used by the game and the sound server together."""
    hz = os.sysconf("SC_CLK_TCK")
    before = [cpu_ticks(game_pid), cpu_ticks(server_pid)]
    time.sleep(seconds)
    after = [cpu_ticks(game_pid), cpu_ticks(server_pid)]
    used = [(a - b) / hz / seconds * 100 for a, b in zip(after, before)]
    return used[0] + used[1], used[1]


chunks = []  # (arrival, samples)
recorder = None


def listen(stream):
    while True:
        data = os.read(stream.fileno(), 4096)
        if not data:
            return
        chunks.append((time.monotonic(), data[: len(data) // 2 * 2]))


def record(on):
    """The recorder runs only while keys are typed: a 2 ms recording stream keeps
    the sound server busy, and would be counted in its idle CPU."""
    global recorder
    if on:
        recorder = subprocess.Popen(
            ["parec", "-d", monitor, "--raw", "--format=s16le", "--rate=%d" % RATE,
             "--channels=1", "--latency-msec=2"], stdout=subprocess.PIPE)
        threading.Thread(target=listen, args=(recorder.stdout,), daemon=True).start()
        time.sleep(1)
    else:
        recorder.terminate()
        recorder.wait()
        time.sleep(0.2)


hits = []  # (key moment, first of its game)
cpu_rows = []
window, menu = os.environ["ZV_WINDOW"], int(os.environ["ZV_MENU"])
subprocess.run(["xdotool", "mousemove", "--window", window, "230", str(menu + 314), "click", "1"],
               check=False)
time.sleep(0.2)
subprocess.run(["xdotool", "type", "--delay", "30", "Bench"], check=False)
subprocess.run(["xdotool", "key", "Return"], check=False)
for game in range(games):
    time.sleep(2.0 + ASLEEP)  # the intro, then the ring waits for A with the stream asleep
    if game == 0:
        cpu_rows.append(idle_cpu(10))
    record(True)
    for i, letter in enumerate("abcdefghijklmnopqrstuvwxyz"):
        hits.append((press(letter), i == 0))
        time.sleep(KEY_GAP)
    time.sleep(1.0)
    record(False)
    if game + 1 < games:
        # The menu's first item starts the next game.
        subprocess.run(["xdotool", "mousemove", "--window", window, "20", str(menu // 2), "click",
                        "1"], check=False)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Down", "Return"], check=False)
# The replay reveals at the typing pace; the final results wait after it.
time.sleep(26 * KEY_GAP + ASLEEP)
cpu_rows.append(idle_cpu(10))

# A sound is heard when the monitor delivers the block holding its first loud
# sample: an upper bound, the recorder's own latency (2 ms blocks) included.
onsets = []
quiet = 0
for arrival, data in chunks:
    for value in memoryview(data).cast("h"):
        if abs(value) >= THRESHOLD:
            if quiet >= RATE // 50:
                onsets.append(arrival)
            quiet = 0
        else:
            quiet += 1

latencies, firsts, missed = [], [], 0
for moment, first in hits:
    after = [t - moment for t in onsets if -0.002 <= t - moment < 0.3]
    if not after:
        missed += 1
        continue
    ms = after[0] * 1000
    latencies.append(ms)
    if first:
        firsts.append(ms)

latencies.sort()
if os.environ.get("ZV_DEBUG"):
    base = hits[0][0]
    print("keys", " ".join("%.3f" % (m - base) for m, _ in hits), file=sys.stderr)
    print("onsets", " ".join("%.3f" % (t - base) for t in onsets), file=sys.stderr)
print("hits", len(hits))
print("missed", missed)
if latencies:
    print("median", "%.1f" % statistics.median(latencies))
    print("p99", "%.1f" % latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))])
if firsts:
    print("first_worst", "%.1f" % max(firsts))
    print("first_median", "%.1f" % statistics.median(firsts))
print("idle_ring_total", "%.2f" % cpu_rows[0][0])
print("idle_ring_server", "%.2f" % cpu_rows[0][1])
print("idle_results_total", "%.2f" % cpu_rows[1][0])
print("idle_results_server", "%.2f" % cpu_rows[1][1])
