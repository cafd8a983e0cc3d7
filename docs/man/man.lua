-- Pandoc filter that turns a page (a room's man/*.md, or one of docs/man/) into a manual
-- page whose body is taken from the READMEs, so the README and the manual page are one text.
--
-- A fenced div `::: {.include src="range_xor/README.md"}` (path from the top folder,
-- given to pandoc as -M root=DIR) is replaced by that file's blocks: its level-1 title is
-- dropped and every other heading moves up one level, so the README's "## Input" becomes
-- the page's INPUT section. With section="TEXT" only the level-2 section whose heading
-- holds TEXT is taken (its own heading dropped, the headings inside it up two levels). Links keep their text and lose their
-- target (a relative path means nothing in a manual page); top-level headings are set in
-- capitals, as manual pages have them. An empty span `[]{.room-pages}` becomes the list
-- of the rooms' pages, given as -M room_pages="PAGE ..." ("**rangexor-a**(1), ...").

local root = "."

local function heading_text(h)
  return pandoc.utils.stringify(h.content)
end

local function included(div)
  local path = root .. "/" .. div.attributes.src
  local file = io.open(path, "r")
  if not file then
    error("man.lua: cannot read " .. path)
  end
  local text = file:read("a")
  file:close()
  local blocks = pandoc.read(text, "markdown").blocks
  local wanted = div.attributes.section
  local out = {}
  local taking = wanted == nil
  for _, b in ipairs(blocks) do
    if b.t == "Header" and b.level <= 2 and wanted ~= nil then
      taking = b.level == 2 and heading_text(b):find(wanted, 1, true) ~= nil
      if taking then
        goto next
      end
    end
    if taking then
      if b.t == "Header" then
        if b.level == 1 then
          goto next
        end
        b.level = wanted ~= nil and math.max(b.level - 2, 1) or b.level - 1
      end
      table.insert(out, b)
    end
    ::next::
  end
  if #out == 0 then
    error("man.lua: nothing taken from " .. path .. (wanted and (" (section " .. wanted .. ")") or ""))
  end
  return out
end

local function capitals(h)
  if h.level == 1 then
    return pandoc.Header(1, pandoc.Str(pandoc.utils.stringify(h.content):upper()), h.attr)
  end
  return h
end

local function room_pages(meta)
  local out = {}
  local names = meta.room_pages and pandoc.utils.stringify(meta.room_pages) or ""
  for name in names:gmatch("%S+") do
    if #out > 0 then
      table.insert(out, pandoc.Str(","))
      table.insert(out, pandoc.Space())
    end
    table.insert(out, pandoc.Strong({pandoc.Str(name)}))
    table.insert(out, pandoc.Str("(1)"))
  end
  if #out == 0 then
    error("man.lua: a page names the rooms' pages, and no room_pages were given")
  end
  return out
end

function Pandoc(doc)
  if doc.meta.root then
    root = pandoc.utils.stringify(doc.meta.root)
  end
  local meta = doc.meta
  local blocks = {}
  for _, b in ipairs(doc.blocks) do
    if b.t == "Div" and b.classes:includes("include") then
      for _, x in ipairs(included(b)) do
        table.insert(blocks, x)
      end
    else
      table.insert(blocks, b)
    end
  end
  doc.blocks = blocks
  doc = doc:walk({
    Link = function(l) return l.content end,
    Span = function(sp) if sp.classes:includes("room-pages") then return room_pages(meta) end end,
    RawBlock = function(r) if r.format == "html" then return {} end end,
    RawInline = function(r) if r.format == "html" then return {} end end,
  })
  doc = doc:walk({Header = capitals})
  return doc
end
