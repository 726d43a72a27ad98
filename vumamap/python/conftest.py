# What the module's tests share: the sample's paths and the command-line host to compare with.
import os
import subprocess

import pytest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLE = os.path.join(SOURCE_DIR, "examples", "nc")


@pytest.fixture
def sample_mdf():
    return os.path.join(SAMPLE, "nc.mdf")


@pytest.fixture
def sample_map():
    return os.path.join(SAMPLE, "nc.map")


@pytest.fixture
def cli():
    """Runs the command-line host with the arguments; returns its standard output."""
    host = os.environ.get("VUMAMAP_CLI")
    if not host:
        pytest.skip("VUMAMAP_CLI names no command-line host")

    def run(*args):
        done = subprocess.run([host, *args], capture_output=True, text=True, check=False)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run
