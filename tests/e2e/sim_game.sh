#!/usr/bin/env bash
# Whole games driven through zensora-sim with fixed seeds: a failed year and its repeat,
# Escape (at once, held into the menu, and in the frame of the tenth class test), the
# reprimand, books touched and shot, marks under fire, the firing cadence, the frame
# times, the pupil's speed, long clock gaps and the status line's pixels.
# Frame events carry what is checked; pictures are decoded only where pixels matter.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
SEED=1234

# Starts a game with the default options: "Spiel starten" at 100 ms; the loading screen
# runs to 360 ms, where the first message waits for a key.
start_game() {
  echo "0 mouse 600 250"
  echo "100 tap return"
}
# Space pressed for 50 ms at FROM, FROM+2000, ... below TO: it acknowledges every message
# that waits then and does nothing in play or in the menu.
acks() {
  local t
  for ((t = $1; t < $2; t += 2000)); do
    echo "$t down space"
    echo "$((t + 50)) up space"
  done
}

# A year in which nothing is touched or hit (the pupil at x 639 is right of every object,
# which span x -24..615), with a display lost for 40 s in the middle; then the repeated
# year, left with an Escape held for 500 ms, and the program left with a second Escape.
{
  start_game
  echo "150 mouse 639 479"
  acks 400 401
  echo "20000 lose-display"
  echo "60000 restore-display"
  acks 100000 114000
  echo "116000 down esc"
  echo "116500 up esc"
  echo "117000 tap esc"
} >"$WORK/nohit.script"
run_sim nohit --seed $SEED --trace-frames <"$WORK/nohit.script"

# Runs made from what the first one showed (same seed, same input up to the moment of
# interest): Escape held from within the frame that counts the tenth class test; the
# pupil moved under the first book and under the first reprimand.
python3 - <<'EOF'
from simcheck import *

trace = trace_of("nohit")
with open(work("nohit.script")) as f:
    script = [line for line in f.read().splitlines() if line]


def prefix(until):
    return [line for line in script if int(line.split()[0]) <= until]


def write(name, lines):
    with open(work(name + ".script"), "w") as f:
        f.write("\n".join(lines) + "\n")


classes = [e for e in trace if e["ev"] == "count" and e["kind"] == "class"]
check(len(classes) >= 10, f"nohit: only {len(classes)} class tests counted")
tenth = classes[9]["t"]  # counted in the frame that starts at this time
write("escape10", prefix(tenth) + [
    f"{tenth + 5} down esc", f"{tenth + 500} up esc",
    f"{tenth + 1000} down space", f"{tenth + 1050} up space",
    f"{tenth + 2000} down space", f"{tenth + 2050} up space",
    f"{tenth + 4000} tap esc", f"{tenth + 5000} tap esc"])


def first_object(kind):
    """(time, X) of the first frame where an object of `kind` has come down to Y -50."""
    for e in trace:
        if e["ev"] == "frame":
            for slot, k, x, y, points in e["objects"]:
                if k == kind and y >= -50:
                    return e["t"], x
    raise CheckFailed(f"nohit: no object of kind {kind}")


t, x = first_object(3)
check(t < 15000, "nohit: the first book comes too late")
write("book", prefix(t - 10) + [f"{t} mouse {round(x)} 300", f"{t + 5000} tap esc",
                                 f"{t + 6000} tap esc"])
t, x = first_object(4)
check(t < 15000, "nohit: the first reprimand comes too late")
write("reprimand", prefix(t - 10) + [f"{t} mouse {round(x)} 300"] +
      [f"{t + 1000 * k} down space\n{t + 1000 * k + 50} up space" for k in range(1, 8)] +
      [f"{t + 9000} tap esc"])
EOF
for name in escape10 book reprimand; do
  run_sim $name --seed $SEED --trace-frames <"$WORK/$name.script"
done

# Fire held with the pupil at x 427, under the first class test (the first book comes
# down at x 350 and is shot from there); the second Escape leaves the program.
{
  start_game
  echo "150 mouse 427 470"
  echo "400 down lbutton"
  echo "12000 up lbutton"
  echo "12000 tap esc"
  echo "12100 tap esc"
} | run_sim marks --seed $SEED --trace-frames
{
  start_game
  echo "150 mouse 350 470"
  acks 400 401
  echo "460 down lbutton"
  echo "4000 up lbutton"
  echo "4000 tap esc"
  echo "4100 tap esc"
} | run_sim shootbook --seed $SEED --trace-frames

# Settings: shooting speed "turbo" (two confirms on line 1), start grade 11 (six confirms
# on line 2); the fire button held for 2 s from the first frame with the pupil at x 639.
{
  echo "0 mouse 600 300"
  echo "100 tap lbutton"
  echo "150 mouse 600 250"
  echo "200 tap return"
  echo "300 tap return"
  echo "350 mouse 600 300"
  for k in 0 1 2 3 4 5; do echo "$((400 + 100 * k)) tap return"; done
  echo "1100 down esc"
  echo "1200 up esc"
  echo "1300 mouse 600 250"
  echo "1400 tap return"
  echo "1450 mouse 639 479"
  echo "2000 down lbutton"
  echo "4000 up lbutton"
  echo "9000 tap esc"
  echo "9100 tap esc"
} | run_sim turbo --trace-frames

# The first 300 ms of play, before any object is on the screen: with the fire button
# held (normal speed), without, and without in a German locale; shots 5 ms after the
# present at 700 ms. Then the pupil crosses 500 px of the screen to (20, 40).
early() {
  start_game
  echo "150 mouse 320 440"
  echo "400 down $1"
  [ "$1" = space ] && echo "450 up space"
  echo "705 shot early"
  echo "710 up $1"
  echo "800 mouse 20 40"
  echo "3000 tap esc"
  echo "3100 tap esc"
}
early lbutton | LC_ALL=C run_sim early_fire --seed $SEED
early space | LC_ALL=C run_sim early_c --seed $SEED --trace-frames
# (bash warns when the locale is not installed; the game then goes by the language.)
early space | { LC_ALL=de_DE.UTF-8 run_sim early_de --seed $SEED; } 2>/dev/null

# Every present takes 40 s: each frame is a 40 s jump of the clock. The fire button is
# held and the pupil runs up and down the right edge; the program is left after about
# 260 frames.
{
  echo "0 mouse 600 250"
  echo "200000 tap return"
  echo "1000000 mouse 639 479"
  echo "1500000 down lbutton"
  echo "3000000 mouse 639 0"
  echo "5000000 mouse 639 479"
  echo "8000000 up lbutton"
  echo "12000000 tap esc"
  echo "12200000 tap esc"
} | run_sim jump --seed $SEED --trace-frames --frame-ms 40000 --max-ms 20000000

python3 - <<'EOF'
from simcheck import *


def events(trace, ev, **fields):
    return [e for e in trace if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]


def frames(trace):
    return events(trace, "frame")


def words(trace):
    """message, verdict, year and game-end events as short tuples, in order."""
    out = []
    for e in trace:
        if e["ev"] == "message":
            out.append(("message", e["text"]))
        elif e["ev"] == "year":
            out.append(("year", e["grade"]))
        elif e["ev"] == "verdict":
            out.append(("verdict", e["grade"], e["passed"]))
        elif e["ev"] == "game-end":
            out.append(("game-end", e["reason"]))
        elif e["ev"] in ("exit",) or (e["ev"] == "screen" and e["name"] == "menu"):
            out.append((e["ev"], e.get("name")))
    return out


def check_exit(name):
    check(status(name) == 0, f"{name}: exit status {status(name)}")


def check_nohit():
    trace = trace_of("nohit")
    check_exit("nohit")
    got = words(trace)
    want = [("screen", "menu"), ("message", "Fertigmachen für Klasse 5!"), ("year", 5),
            ("verdict", 5, False), ("message", "Sie sind durchgefallen!"),
            ("message", "Fertigmachen für Klasse 5!"), ("year", 5), ("game-end", "escape"),
            ("screen", "menu"), ("exit", None)]
    check(got == want, f"nohit: {got}")
    counts = events(trace, "count")
    check(all(c["mark"] == 6 and c["by"] == "bottom" for c in counts),
          "nohit: a test counted with another mark than 6 or by touch")
    check(len(events(trace, "count", kind="class")) == 10, "nohit: not ten class tests")
    shorts = len(events(trace, "count", kind="short"))
    verdict = events(trace, "verdict")[0]
    want_average = (2 * 63 / 11 + (3 + 6 * shorts) / (shorts + 1)) / 3
    check(abs(verdict["average"] - want_average) < 1e-9,
          f"nohit: verdict average {verdict['average']}, expected {want_average}")
    check(not events(trace, "effect"), "nohit: a sound played although nothing was touched")
    fr = frames(trace)
    check(all(f["pupil"] == [639, 479] for f in fr), "nohit: the pupil moved")

    # Frame times at 10 ms a frame: the ring of five starts empty and the first frame of
    # a year reads 0 ms (no time passes between the year's start and its first frame).
    years = [e["t"] for e in events(trace, "year")]
    first = [f["frameMs"] for f in fr if f["t"] > years[0]][:8]
    check(first == [0, 2, 4, 6, 8, 10, 10, 10], f"nohit: first frame times {first}")
    # The ring carries over into the next year: the year's first entry reads 0 and stays
    # in the ring for five frames.
    again = [f["frameMs"] for f in fr if f["t"] > years[1]][:7]
    check(again == [8, 8, 8, 8, 8, 10, 10], f"nohit: first frame times of the second year {again}")

    # The display lost for 40 s: nothing moves meanwhile, and the frame after the restore
    # counts from the restore (0 ms, so the ring gives 8 instead of 10).
    restored = events(trace, "restored")
    check(len(restored) == 1, "nohit: no single restore")
    before = [f for f in fr if f["t"] <= 20010][-1]
    after = [f for f in fr if f["t"] > restored[0]["t"]][0]
    check(after["t"] - before["t"] >= 40000, f"nohit: frames {before['t']}, {after['t']}")
    check(after["frameMs"] == 8 and before["frameMs"] == 10,
          f"nohit: frame times {before['frameMs']} {after['frameMs']} around the lost display")
    moved = {tuple(o[:3]): o[3] for o in after["objects"]}
    for slot, kind, x, y, points in before["objects"]:
        step = (4 - kind) * 8 / 100 + 100 * 8 / 1000
        dy = moved.get((slot, kind, x), y + step) - y
        check(abs(dy - step) < 1e-3, f"nohit: slot {slot} moved {dy} across the lost display")

    # Escape held at the end of the game does not leave the menu: the menu appears once
    # it is released, and only the second Escape ends the program.
    end = events(trace, "game-end")[0]["t"]
    menu = [t for t, w in screens(trace) if w == "menu"][-1]
    check(end == 116000, f"nohit: game ended at {end}")
    check(menu >= 116500, f"nohit: menu back at {menu} while Escape was held")
    check(screens(trace)[-1] == (117000, "exit"), f"nohit: {screens(trace)[-2:]}")
    return verdict


def check_escape10(nohit_verdict):
    trace = trace_of("escape10")
    check_exit("escape10")
    got = words(trace)
    want = [("screen", "menu"), ("message", "Fertigmachen für Klasse 5!"), ("year", 5),
            ("verdict", 5, False), ("message", "Sie sind durchgefallen!"),
            ("message", "Fertigmachen für Klasse 5!"), ("year", 5), ("game-end", "escape"),
            ("screen", "menu"), ("exit", None)]
    check(got == want, f"escape10: {got}")
    verdict = events(trace, "verdict")[0]
    check(verdict == nohit_verdict, f"escape10: verdict {verdict}, first run {nohit_verdict}")
    # The "durchgefallen" box is drawn only after Escape is released.
    failed = events(trace, "message", text="Sie sind durchgefallen!")[0]
    check(failed["t"] >= verdict["t"] + 490, f"escape10: message at {failed['t']}")


def check_book():
    trace = trace_of("book")
    check_exit("book")
    fr = frames(trace)
    jumps = [(a, b) for a, b in zip(fr, fr[1:]) if b["pencilsLeft"] != a["pencilsLeft"]]
    check(len(jumps) == 1, f"book: pencils changed {len(jumps)} times")
    a, b = jumps[0]
    check(b["pencilsLeft"] == a["pencilsLeft"] + 150 == 250, f"book: {a['pencilsLeft']} -> "
          f"{b['pencilsLeft']}")
    books = [o for o in a["objects"] if o[1] == 3]
    check(len(books) == 1 and all(o[:3] != books[0][:3] for o in b["objects"]),
          "book: the touched book is still there")
    taken = events(trace, "effect", n=5)
    check([e["t"] for e in taken] == [a["t"]], f"book: TAKEN at {[e['t'] for e in taken]}, "
          f"the book was touched in the frame {a['t']}..{b['t']}")
    check(not events(trace, "count"), "book: a test was counted")
    check(events(trace, "game-end")[0]["reason"] == "escape", "book: not ended by Escape")


def check_reprimand():
    trace = trace_of("reprimand")
    check_exit("reprimand")
    got = words(trace)
    want = [("screen", "menu"), ("message", "Fertigmachen für Klasse 5!"), ("year", 5),
            ("message", "Lehrer soll man nicht beleidigen!"), ("game-end", "reprimand"),
            ("screen", "menu"), ("exit", None)]
    check(got == want, f"reprimand: {got}")
    sounds = [e["n"] for e in events(trace, "effect")]
    check(sounds[-1] == 4 and sounds.count(4) == 1, f"reprimand: sounds {sounds}")
    vtaken = events(trace, "effect", n=4)[0]["t"]
    message = events(trace, "message")[-1]["t"]
    last_frame = frames(trace)[-1]["t"]
    # The frame ends inside the sheet pass: no frame after the one that touched.
    check(vtaken == last_frame and message >= vtaken,
          f"reprimand: VTAKEN {vtaken}, message {message}, last frame {last_frame}")
    pupil = frames(trace)[-1]["pupil"]
    reprimands = [o for o in frames(trace)[-1]["objects"] if o[1] == 4
                  and o[2] - 25 <= pupil[0] <= o[2] + 25 and o[3] <= pupil[1] <= o[3] + 72]
    check(reprimands, f"reprimand: no reprimand next to the pupil at {pupil}")


def check_marks():
    trace = trace_of("marks")
    check_exit("marks")
    check(events(trace, "game-end")[0]["reason"] == "escape", "marks: not ended by Escape")
    fr = frames(trace)
    # The first class test under the pupil: its MarkPoints frame by frame.
    target = next(o for f in fr for o in f["objects"] if o[1] == 2 and o[2] == 427)
    points = []
    for f in fr:
        held = [o[4] for o in f["objects"] if o[0] == target[0] and o[1] == 2 and o[2] == 427]
        if held and (not points or points[-1] != held[0]):
            points.append(held[0])
    # Both pencils of every shot hit it in the same frame: two points a frame. Hits 21 to
    # 24 show a 1 (MarkPoints 9 to 6); hits 25 and 26 take it below 5, and it shows a 6.
    check(min(points) == 6 and 30 in points[points.index(6):],
          f"marks: MarkPoints {points}")
    for a, b in zip(points, points[1:]):
        check(a - b == 2 or (a, b) == (6, 30), f"marks: MarkPoints {a} -> {b}")
    counted = [c for c in events(trace, "count", kind="class")][0]
    check(counted["mark"] == points[-1] // 5 and counted["mark"] < 6,
          f"marks: counted with {counted['mark']}, shown {points[-1] // 5}")
    hits = len(events(trace, "effect", n=1))
    check(hits >= 52, f"marks: only {hits} hits")

    # Normal speed at 10 ms frames: a shot whenever more than 50 ms have passed since the
    # last firing frame, so every 60 ms; a shot costs one of the 100.
    shots = [e["t"] for e in events(trace, "effect", n=3)]
    gaps = {b - a for a, b in zip(shots, shots[1:])}
    check(gaps == {60}, f"marks: shots {gaps} ms apart")
    check(shots[0] == 400, f"marks: first shot at {shots[0]}")
    check(len(shots) > 100 and fr[-1]["pencilsLeft"] == 0, "marks: the pencils did not run out")
    for f in fr:
        fired = len([t for t in shots if t < f["t"]])
        check(f["pencilsLeft"] == max(100 - fired, 0),
              f"marks: {f['pencilsLeft']} pencils left after {fired} shots")


def check_shootbook():
    trace = trace_of("shootbook")
    check_exit("shootbook")
    fr = frames(trace)
    hits = events(trace, "effect", n=1)
    check(hits, "shootbook: nothing hit")
    hit = hits[0]["t"]
    before = [f for f in fr if f["t"] <= hit][-1]
    after = [f for f in fr if f["t"] > hit][0]
    books = [o for o in before["objects"] if o[1] == 3 and o[2] == 350]
    check(len(books) == 1, f"shootbook: no book at 350 before the hit: {before['objects']}")
    check(all(o[:3] != books[0][:3] for o in after["objects"]),
          f"shootbook: the book is still there: {after['objects']}")
    check(not any(o[1] == 3 and o[2] == 350 for f in fr if f["t"] > hit for o in f["objects"]),
          "shootbook: the book came back")
    check(not events(trace, "effect", n=5) and max(f["pencilsLeft"] for f in fr) <= 100,
          "shootbook: the shot book was taken")


def check_turbo():
    trace = trace_of("turbo")
    check_exit("turbo")
    start = events(trace, "game-start")[0]
    check((start["grade"], start["shotInterval"]) == (11, 1), f"turbo: {start}")
    check(events(trace, "message")[0]["text"] == "Fertigmachen für Klasse 11!",
          "turbo: first message")
    shots = [e["t"] for e in events(trace, "effect", n=3)]
    check(len(shots) == 200 and {b - a for a, b in zip(shots, shots[1:])} == {10},
          f"turbo: {len(shots)} shots, gaps {sorted({b - a for a, b in zip(shots, shots[1:])})}")
    fr = frames(trace)
    by_time = {f["t"]: f for f in fr}
    for k, t in enumerate(shots):
        f = by_time[t + 10]  # the frame that fired, traced after its present
        check(f["pencilsLeft"] == max(100 - (k + 1), 0),
              f"turbo: shot {k + 1}: {f['pencilsLeft']} left")
        # Two pencils a shot while slots are free; all 100 slots flying launch nothing.
        check(f["flying"] == min(2 * (k + 1), 100), f"turbo: shot {k + 1}: {f['flying']} flying")
    check(max(f["flying"] for f in fr) == 100, "turbo: never 100 pencils flying")
    check(fr[-1]["flying"] == 0, "turbo: pencils still flying long after the last shot")
    late = [f for f in fr if f["t"] > shots[-1] + 10]
    check(all(f["pencilsLeft"] == 0 for f in late), "turbo: pencils came back")


def check_early():
    for name in ("early_fire", "early_c", "early_de"):
        check_exit(name)
    fire, plain, german = (shot(n, "early") for n in ("early_fire", "early_c", "early_de"))
    # Pencils from the pupil +-10: below the status bar the picture with the fire button
    # differs only in their columns.
    rows = [y for y in range(32, 480)
            if fire.region((0, y, 640, y + 1)) != plain.region((0, y, 640, y + 1))]
    diff = [(x, y) for y in rows for x in range(640) if fire.rgb(x, y) != plain.rgb(x, y)]
    columns = {x for x, _ in diff}
    check(diff and columns <= set(range(310, 315)) | set(range(330, 335)),
          f"early: differing columns {sorted(columns)}")
    check(columns & set(range(310, 315)) and columns & set(range(330, 335)),
          "early: not both pencils of a shot")

    # The status line: a grey bar over rows 0 to 31, the pencil icon at (0, 2), red text.
    status = (0, 0, 640, 32)
    grey = plain.count(status, lambda p: p == (128, 128, 128))
    red = plain.count(status, lambda p: p == (255, 0, 0))
    check(grey > 640 * 32 * 3 // 4 and red > 50, f"early: status line {grey} grey, {red} red")
    check(plain.count((0, 32, 640, 33), lambda p: p == (128, 128, 128)) < 64,
          "early: the grey bar reaches row 32")
    icon = plain.count((0, 2, 5, 27), lambda p: p != (128, 128, 128))
    check(icon > 20, f"early: {icon} pixels of the pencil icon")
    check(plain.count((0, 0, 5, 2), lambda p: p != (128, 128, 128)) == 0,
          "early: something above the pencil icon")
    # " x 100" at x 5, "Ø 3.00" at x 352: red pixels in both places and nowhere else.
    check(plain.count((5, 0, 80, 32), lambda p: p == (255, 0, 0)) > 0, "early: no ' x 100'")
    check(plain.count((352, 0, 440, 32), lambda p: p == (255, 0, 0)) > 0, "early: no 'Ø 3.00'")
    check(plain.count((80, 0, 352, 32), lambda p: p != (128, 128, 128)) == 0,
          "early: something between the two texts")
    # The locale changes only the separator: the average's region differs, nothing else.
    average = (352, 0, 640, 32)
    check(plain.region(average) != german.region(average), "early: 3.00 looks like 3,00")
    check(plain.region((0, 0, 352, 32)) == german.region((0, 0, 352, 32)),
          "early: the locale changed more than the average")
    check(plain.region((0, 32, 640, 480)) == german.region((0, 32, 640, 480)),
          "early: the locale changed the play field")

    # The pupil at 500 px/s: 5 px a frame at 10 ms toward (20, 40), 500 px away, so it
    # arrives in the hundredth frame (give or take the rounding of each step).
    fr = [f for f in frames(trace_of("early_c")) if f["t"] > 800]
    path = [[320, 440]] + [f["pupil"] for f in fr]
    steps = [((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5 for a, b in zip(path, path[1:])]
    arrived = path.index([20, 40])
    check(all(4.0 <= s <= 6.0 for s in steps[:arrived - 1]),
          f"early: pupil steps {sorted(set(round(s, 2) for s in steps[:arrived]))}")
    check(99 <= arrived <= 101, f"early: the pupil arrived after {arrived} frames")
    check(all(p == [20, 40] for p in path[arrived:]), "early: the pupil left the mouse")


def check_jump():
    trace = trace_of("jump")
    check_exit("jump")
    fr = frames(trace)
    check(len(fr) > 250, f"jump: only {len(fr)} frames")
    check(fr[0]["frameMs"] == 0 and all(f["frameMs"] == 100 for f in fr[1:]),
          f"jump: frame times {sorted({f['frameMs'] for f in fr})}")
    for a, b in zip(fr, fr[1:]):
        ax, ay = a["pupil"]
        bx, by = b["pupil"]
        check(0 <= bx <= 639 and 0 <= by <= 479 and
              ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5 <= 51,
              f"jump: pupil {a['pupil']} -> {b['pupil']}")
        down = {o[0]: o for o in b["objects"]}
        for o in a["objects"]:
            if o[0] in down and down[o[0]][1:3] == o[1:3]:
                check(0 < down[o[0]][3] - o[3] <= 40, f"jump: slot {o[0]} {o[3]} -> "
                      f"{down[o[0]][3]}")
    check(max(f["flying"] for f in fr) > 0 and fr[-1]["flying"] == 0,
          "jump: pencils never flew or never left")
    check(events(trace, "game-end")[0]["reason"] in ("escape", "reprimand"),
          "jump: the game did not end")


def main():
    verdict = check_nohit()
    check_escape10(verdict)
    check_book()
    check_reprimand()
    check_marks()
    check_shootbook()
    check_turbo()
    check_early()
    check_jump()


run(main)
EOF
