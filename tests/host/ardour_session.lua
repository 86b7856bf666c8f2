-- An Ardour session around the LV2 plug-in, run by ardour7-lua on a JACK
-- server (check_ardour.sh). From the environment:
--   ZELORA_MODE         create: a new session with a MIDI track holding the
--                       plug-in, some of its parameters changed through
--                       Ardour (their descriptors printed), then saved;
--                       defaults: the same with every parameter left alone;
--                       load: the saved session opened again
--   ZELORA_SESSION_DIR  the session's folder
--   ZELORA_SIGNAL_DIR   where "ready" is written once the session plays, and
--                       where "done" is awaited before the session closes
--   ZELORA_PLUGIN_URI   the plug-in's URI
local dir = os.getenv("ZELORA_SESSION_DIR")
local mode = os.getenv("ZELORA_MODE")
local signal = os.getenv("ZELORA_SIGNAL_DIR")
local uri = os.getenv("ZELORA_PLUGIN_URI")
AudioEngine:set_backend("JACK", "", "")
local function find_control(au, name)
  for prm in au:all_automatable_params():iter() do
    local c = au:automation_control(prm, false)
    if not c:isnil() and string.match(c:name(), ":" .. name .. "$") then return c end
  end
  return nil
end
if mode == "load" then
  local s = load_session(dir, "arp")
  assert(s, "cannot load the session")
else
  local s = create_session(dir, "arp", 48000)
  assert(s, "cannot create the session")
  local tl = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1), true, ARDOUR.PluginInfo(), nil, nil, 1, "arp", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
  local t = tl:front()
  local p = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
  assert(not p:isnil(), "no plug-in")
  assert(t:add_processor_by_index(p, 0, nil, true) == 0)
  if mode == "create" then
    local au = p:to_insert():to_automatable()
    -- A choice, an on/off parameter, a whole number and a float.
    for name, value in pairs({ PlayMode = 3, Reversed = 1, OctaveRange = 1, Gate = 50 }) do
      local c = find_control(au, name)
      assert(c, "no control " .. name)
      local d = c:desc()
      print("descriptor", name, "toggled", d.toggled, "integer", d.integer_step, "enumeration", d.enumeration)
      c:set_value(value, PBD.GroupControlDisposition.NoGroup)
    end
  end
  -- The changes reach the plug-in in its next cycles.
  ARDOUR.LuaAPI.usleep(500000)
  Session:save_state("", false, false, false, false, false)
end
io.open(signal .. "/ready", "w"):close()
-- Up to three minutes: the probe waits for the ports and plays the chord
-- again while cycles get dropped.
for i = 1, 1800 do
  local f = io.open(signal .. "/done", "r")
  if f then f:close() break end
  ARDOUR.LuaAPI.usleep(100000)
end
close_session()
