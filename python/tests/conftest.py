"""The native reckon program that the package is held to: RECKON_PROGRAM, or `reckon` on the
PATH."""

import os
import shutil
import subprocess

import pytest


@pytest.fixture(scope="session")
def program():
    path = os.environ.get("RECKON_PROGRAM") or shutil.which("reckon")
    if not path:
        pytest.fail("set RECKON_PROGRAM to the reckon program that the package is held to")

    def run(arguments=(), stdin=b""):
        return subprocess.run([path, *arguments], input=stdin, capture_output=True, check=True).stdout

    run.path = path
    return run
