"""The parts of scripts/family-differential, one job a module."""
