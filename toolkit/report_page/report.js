// The behaviour of the report pages (toolkit/html_report.cpp), embedded into each page
// whole: a table's columns sort on a click (or Enter on the column's head), and the
// slider of an answer's drawing shows the state after that many moves. Everything the
// page shows is in its HTML already; the script only reorders rows and shows frames.
"use strict";
(function () {
  function sortValue(cell) {
    var v = cell.getAttribute("data-value");
    return v === null ? cell.textContent : v;
  }

  function makeSortable(table) {
    var heads = table.tHead.rows[0].cells;
    Array.prototype.forEach.call(heads, function (th, column) {
      th.tabIndex = 0;
      function sort() {
        var body = table.tBodies[0];
        var rows = Array.prototype.slice.call(body.rows);
        var numeric = th.getAttribute("data-type") === "number";
        var descending = th.getAttribute("aria-sort") === "ascending";
        Array.prototype.forEach.call(heads, function (h) { h.removeAttribute("aria-sort"); });
        th.setAttribute("aria-sort", descending ? "descending" : "ascending");
        rows.sort(function (a, b) {
          var x = sortValue(a.cells[column]), y = sortValue(b.cells[column]);
          var d = numeric ? Number(x) - Number(y) : x.localeCompare(y);
          if (descending) {
            d = -d;
          }
          // Equal values keep the report's order.
          return d !== 0 ? d : Number(a.getAttribute("data-order")) - Number(b.getAttribute("data-order"));
        });
        rows.forEach(function (r) { body.appendChild(r); });
      }
      th.addEventListener("click", sort);
      th.addEventListener("keydown", function (e) {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          sort();
        }
      });
    });
  }

  function makeStepper(box) {
    var slider = box.querySelector("input.step-slider");
    var label = box.querySelector(".step-label");
    var frames = box.querySelectorAll(".frame-step");
    function show() {
      var step = slider.value;
      Array.prototype.forEach.call(frames, function (f) {
        var here = f.getAttribute("data-step") === step;
        f.style.display = here ? "" : "none";
        if (here && label) {
          label.textContent = f.getAttribute("data-caption");
        }
      });
    }
    slider.addEventListener("input", show);
    show();
  }

  Array.prototype.forEach.call(document.querySelectorAll("table.sortable"), makeSortable);
  Array.prototype.forEach.call(document.querySelectorAll(".stepper"), makeStepper);
})();
