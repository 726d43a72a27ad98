# classify on numpy arrays: each method's classes, the edges of the input, and its errors.
import numpy as np
import pytest

import vumamap


def test_jenks_finds_the_groups_of_the_values():
    values = np.array([1, 2, 3, 20, 21, 22, 40, 41, 42], dtype=float)
    result = vumamap.classify(values, method="jenks", k=3)
    assert result.breaks.tolist() == [1, 20, 40, 42]
    assert result.counts.tolist() == [3, 3, 3]
    assert result.classes.tolist() == [0, 0, 0, 1, 1, 1, 2, 2, 2]


@pytest.mark.parametrize("method, params, breaks, counts", [
    ("counts", {}, [0, 2, 5, 7], [2, 3, 3]),
    ("widths", {}, [0, 7 / 3, 14 / 3, 7], [3, 2, 3]),
    ("bounds", {"bounds": [1, 6]}, [0, 1, 6, 7], [1, 5, 2]),
])
def test_each_method_gives_its_edges_and_counts(method, params, breaks, counts):
    values = np.arange(8, dtype=float)
    result = vumamap.classify(values, method=method, k=3, **params)
    np.testing.assert_allclose(result.breaks, breaks)
    assert result.counts.tolist() == counts
    # Every value lies in its class's edges, the largest in the last class.
    for value, cls in zip(values, result.classes):
        assert result.breaks[cls] <= value
        assert value < result.breaks[cls + 1] or cls == len(counts) - 1


def test_nan_and_infinities_are_missing_and_keep_their_place():
    values = np.array([np.nan, 5.0, np.inf, 1.0, -np.inf, 9.0])
    result = vumamap.classify(values, method="widths", k=2)
    assert result.classes.tolist() == [-1, 1, -1, 0, -1, 1]
    assert result.counts.sum() == 3


@pytest.mark.parametrize("values", [np.array([]), np.full(4, np.nan)], ids=["empty", "all-nan"])
def test_without_a_present_value_there_is_no_class(values):
    result = vumamap.classify(values, method="jenks", k=3)
    assert result.breaks.size == 0 and result.counts.size == 0
    assert (result.classes == -1).all() and result.classes.shape == values.shape


def test_one_value_and_fewer_distinct_values_than_classes():
    one = vumamap.classify(np.array([7.5]), method="jenks", k=5)
    assert one.breaks.tolist() == [7.5, 7.5] and one.counts.tolist() == [1]
    few = vumamap.classify([3, 3, 8, 8, 8], method="counts", k=5)
    assert few.counts.tolist() == [2, 3] and few.classes.tolist() == [0, 0, 1, 1, 1]


@pytest.mark.parametrize("dtype", [np.int32, np.int64, np.float32, np.uint8, bool])
def test_integer_float32_and_bool_input_classify_as_their_values(dtype):
    values = np.array([0, 1, 1, 0, 1], dtype=dtype)
    result = vumamap.classify(values, method="jenks", k=2)
    assert result.classes.tolist() == [0, 1, 1, 0, 1]


def test_a_float32_value_is_classified_at_its_own_value():
    values = np.array([0.1, 0.2, 0.3], dtype=np.float32)
    result = vumamap.classify(values, method="bounds", k=2, bounds=[np.float32(0.2)])
    assert result.classes.tolist() == [0, 1, 1]


def test_the_classes_keep_the_input_shape():
    values = np.arange(6, dtype=float).reshape(2, 3)
    assert vumamap.classify(values, method="counts", k=2).classes.shape == (2, 3)


@pytest.mark.parametrize("kwargs, reason", [
    ({"method": "quintiles"}, "no method 'quintiles'"),
    ({"k": 0}, "number of classes must be 1 or more"),
    ({"k": 2.5}, "k wants a whole number"),
    ({"method": "bounds"}, "method bounds needs bounds"),
    ({"method": "bounds", "k": 3, "bounds": [5, 2]}, "breaks must increase"),
    ({"sd_step": 1}, "method jenks takes no parameter 'sd-step'"),
])
def test_bad_settings_raise_value_error_with_the_reason(kwargs, reason):
    with pytest.raises(ValueError, match=reason):
        vumamap.classify(np.arange(10.0), **kwargs)


def test_an_array_takes_more_classes_than_a_legend():
    result = vumamap.classify(np.arange(100.0), method="widths", k=10)
    assert result.counts.tolist() == [10] * 10


def test_every_method_of_the_table_classifies_every_present_value():
    values = np.concatenate([np.linspace(1, 1000, 500) ** 1.5, [np.nan]])
    for m in vumamap.methods():
        params = {"bounds": [100, 1000]} if m.name == "bounds" else {}
        result = vumamap.classify(values, method=m.name, k=4, **params)
        assert result.counts.sum() == 500, m.name
        assert np.all(np.diff(result.breaks) > 0), m.name
        assert result.classes[-1] == -1
        for alias in m.aliases:
            again = vumamap.classify(values, method=alias, k=4, **params)
            assert again.breaks.tolist() == result.breaks.tolist(), alias


def test_text_is_refused():
    with pytest.raises(ValueError, match="wants numbers"):
        vumamap.classify(["a", "b"])
