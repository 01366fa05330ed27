#!/usr/bin/env python3
"""Validates the schema of test files and every example beside it with jsonschema.

Usage: validate_examples.py DOCS_FOLDER [FILE...]; the files, when given, are
validated too (files the program wrote). Exits 77 when python3-jsonschema is missing.
"""
import glob
import json
import os
import sys

try:
    import jsonschema
except ImportError:
    print("skipped: python3-jsonschema is not installed")
    sys.exit(77)

docs = sys.argv[1]
with open(os.path.join(docs, "test-file.schema.json"), encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

files = sorted(glob.glob(os.path.join(docs, "examples", "*.json"))) + sys.argv[2:]
if not files:
    print("no examples found in", docs)
    sys.exit(1)
failed = 0
for name in files:
    with open(name, encoding="utf-8") as f:
        errors = list(validator.iter_errors(json.load(f)))
    for e in errors:
        print(f"{name}: {e.message} at {'/'.join(str(p) for p in e.absolute_path)}")
    failed += bool(errors)

# The schema must also refuse what the program refuses: a few files that differ from
# a valid one of each kind by one field.
def example(kind):
    for name in files:
        with open(name, encoding="utf-8") as f:
            test = json.load(f)
        if test.get("kind") == kind:
            return test
    print("no example of the kind", kind)
    sys.exit(1)


valid = example("pixel")
patch = example("patch")
rows = patch["patch"]["rows"]
refused = [
    ("version 2", {"version": 2}),
    ("another kind", {"kind": "region"}),
    ("a pixel test's kind patch", {"kind": "patch"}),
    ("step 7", {"step": 7}),
    ("tolerance 256", {"tolerance": 256}),
    ("another form", {"form": "loose"}),
    ("short colour", {"colours": {"centre": "#12345", "neighbours": valid["colours"]["neighbours"]}}),
]
refused = [(what, {**valid, **change}) for what, change in refused]
refused += [
    (what, {**patch, **change, "patch": {**patch["patch"], **inside}})
    for what, change, inside in [
        ("another match", {"match": "fuzzy"}, {}),
        ("tolerant without tolerance", {"match": "tolerant", "confidence": 0.9, "tolerance": None}, {}),
        ("correlation without confidence", {"match": "correlation", "tolerance": 8, "confidence": None}, {}),
        ("confidence 1.5", {"match": "correlation", "confidence": 1.5}, {}),
        ("confidence as text", {"match": "correlation", "confidence": "0.9"}, {}),
        ("patch width 66", {}, {"width": 66}),
        ("patch height 0", {}, {"height": 0}),
        ("offset past 64", {}, {"point": {"x": 65, "y": 0}}),
        ("a row of five digits", {}, {"rows": ["12345"] + rows[1:]}),
        ("a row with a letter past F", {}, {"rows": ["G" + rows[0][1:]] + rows[1:]}),
        ("66 rows", {}, {"rows": rows[:1] * 66}),
        ("no rows", {}, {"rows": []}),
    ]
]
for what, test in refused:
    test = {key: value for key, value in test.items() if value is not None}
    if validator.is_valid(test):
        print(f"the schema accepts a file with {what}")
        failed += 1
print(f"{len(files) + len(refused) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
