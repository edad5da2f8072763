"""The end-to-end scripts' reading of the headless runner's state trace (see the README's
"State trace"): one JSON object per frame, frames counting from 1.

    from tracecheck import check, finish, read
    lines = read(sys.argv[1])
    check(lines[241]["boss"]["phase"] == 1, "frame 242: the first attack has not started")
    finish()

The scripts that source battle-common.bash find this file on PYTHONPATH.
"""
import json
import sys

_failures = []
_shown = 20  # a run gone wrong fails on many frames; the first ones tell the story


def read(path):
    """Every line of the trace at `path`, in frame order: line f is lines[f - 1]."""
    with open(path) as trace:
        return [json.loads(line) for line in trace]


def check(ok, what):
    """Notes `what` as a failure unless `ok`; the script goes on, so one run reports them all."""
    if not ok:
        _failures.append(what)


def fail(what):
    _failures.append(what)


def finish():
    """Prints the failures and ends the script: status 1 when there were any, else 0."""
    for what in _failures[:_shown]:
        print("FAIL:", what)
    if len(_failures) > _shown:
        print(f"FAIL: ... and {len(_failures) - _shown} more")
    sys.exit(1 if _failures else 0)
