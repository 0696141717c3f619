"""Reads the game's JSON-lines traces for the end-to-end tests that compare a game with its replay."""
import json


def play_events(path):
    """The trace's events from its whole lines (a line cut by a kill is left out), without
    the music's: its folder may differ where a recording is replayed."""
    with open(path) as f:
        lines = [json.loads(line) for line in f if line.endswith("\n")]
    return [e for e in lines if e["ev"] not in ("music", "music-stop")]
