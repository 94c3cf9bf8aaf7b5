# shellcheck shell=bash
# Steps of the window suite: reading one check description and playing it against the
# running program. Sourced by run_suite.sh, which sets DISPLAY, the Wine variables and
# repo (the source tree). The description format is documented in checks/README.md.
: "${repo:?run_suite.sh sets repo}"

window_timeout=${KELVO_WINDOW_TIMEOUT:-40}

# check_value FILE KEY: the text after the first line "KEY ..." of a description.
check_value() {
  sed -n "s/^[[:space:]]*$2[[:space:]]\{1,\}\(.*[^[:space:]]\)[[:space:]]*$/\1/p" "$1" | head -1
}

# xdotool matches names as regular expressions: anchor the title and quote its specials.
title_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')"
}

# find_window TITLE: the first visible top-level window with exactly this title.
find_window() {
  xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | head -1
}

# find_message TITLE: the first visible window with exactly this title that is not the
# program's own window (a message box may carry the window's title).
find_message() {
  xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | grep -vx "$wid" | head -1
}

# wait_message TITLE SECONDS: prints the id of such a window once it is visible.
wait_message() {
  local id tries=$(($2 * 10))
  while [ "$tries" -gt 0 ]; do
    id=$(find_message "$1")
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# wait_window TITLE SECONDS: prints the window id once the window is visible.
wait_window() {
  local id tries=$(($2 * 10))
  while [ "$tries" -gt 0 ]; do
    id=$(find_window "$1")
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# wait_gone TITLE SECONDS: succeeds once no visible window has this title.
wait_gone() {
  local tries=$(($2 * 10))
  while [ "$tries" -gt 0 ]; do
    [ -z "$(find_window "$1")" ] && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# grab_region X Y W H FILE: a part of the screen, in client coordinates of the program.
grab_region() {
  import -window root "$dir/.screen.png" &&
    convert "$dir/.screen.png" -crop "$3x$4+$((cx + $1))+$((cy + $2))" +repage "$5"
}

# not_blank FILE: a picture with at least a few colours and some contrast.
not_blank() {
  local colours spread
  colours=$(identify -format '%k' "$1" 2>/dev/null) || return 1
  spread=$(identify -format '%[fx:int(1000*standard_deviation)]' "$1" 2>/dev/null) || return 1
  [ "${colours:-0}" -ge 3 ] && [ "${spread:-0}" -ge 10 ]
}

# Feature flags: "flag NAME on|off" lines, overridden by KELVO_WINDOW_FLAGS="a=on,b=off".
load_flags() {
  flags=()
  local key value pair
  while read -r key value; do
    flags[$key]=$value
  done < <(sed -n 's/^[[:space:]]*flag[[:space:]]\{1,\}\([A-Za-z0-9_]*\)[[:space:]]\{1,\}\(on\|off\).*/\1 \2/p' "$1")
  IFS=',' read -ra pairs <<<"${KELVO_WINDOW_FLAGS:-}"
  for pair in "${pairs[@]}"; do
    [ -n "$pair" ] && flags[${pair%%=*}]=${pair#*=}
  done
}

flag_on() {
  [ "${flags[$1]:-off}" = on ]
}

# scaled N: a length of the source (at 96 DPI) on the screen of KELVO_WINDOW_DPI, where the
# programs lay themselves out for the screen's scale.
scaled() {
  echo $(($1 * ${KELVO_WINDOW_DPI:-96} / 96))
}

# run_step LINE: one step; prints the reason and fails when the step's expectation fails.
run_step() {
  local verb args
  read -r verb args <<<"$1"
  set -f
  # shellcheck disable=SC2086 # the step's words become its arguments
  set -- $args
  set +f
  # Client points and regions are written at 100 %.
  case "$verb" in
    click | dblclick | menu_click | drag | watch | expect_blank | expect_drawn)
      local scaledArgs=() word
      for word in "$@"; do scaledArgs+=("$(scaled "$word")"); done
      set -- "${scaledArgs[@]}"
      ;;
    expect_color)
      set -- "$(scaled "$1")" "$(scaled "$2")" "$3"
      ;;
  esac
  case "$verb" in
    click)
      xdotool mousemove $((cx + $1)) $((cy + $2)) sleep 0.1 click 1 && sleep 0.4
      ;;
    dblclick)
      xdotool mousemove $((cx + $1)) $((cy + $2)) sleep 0.1 click --repeat 2 --delay 60 1 && sleep 0.4
      ;;
    menu_click)
      # A point of the menu bar, measured from the top-left corner of the X window.
      xdotool mousemove $((wx + $1)) $((wy + $2)) sleep 0.1 click 1 && sleep 0.4
      ;;
    drag)
      xdotool mousemove $((cx + $1)) $((cy + $2)) sleep 0.1 mousedown 1 sleep 0.2 \
        mousemove $((cx + $3)) $((cy + $4)) sleep 0.2 mouseup 1 && sleep 0.4
      ;;
    resize)
      # resize W H: the window's new outer size (without a window manager, its client size).
      xdotool windowsize "$wid" "$(scaled "$1")" "$(scaled "$2")" && sleep 0.6
      ;;
    type)
      xdotool type --delay 40 "$args" && sleep 0.3
      ;;
    key)
      xdotool key "$@" && sleep 0.3
      ;;
    wait)
      sleep "$1"
      ;;
    expect_window)
      if ! wait_window "$args" 10 >/dev/null; then
        echo "no window titled '$args' appeared"
        return 1
      fi
      ;;
    expect_message)
      if ! wait_message "$args" 10 >/dev/null; then
        echo "no message box titled '$args' appeared"
        return 1
      fi
      ;;
    answer | close_message)
      # answer TITLE KEY...: focus the message box and press the keys; it must close.
      # close_message TITLE: the same with Return, for a title of several words.
      local id title=$1
      shift
      if [ "$verb" = close_message ]; then
        title=$args
        set -- Return
      fi
      id=$(wait_message "$title" 10)
      if [ -z "$id" ]; then
        echo "no message box titled '$title' to answer"
        return 1
      fi
      xdotool windowfocus "$id" 2>/dev/null
      sleep 0.2
      xdotool key "$@"
      local tries=30
      while [ -n "$(xdotool search --onlyvisible --name "$(title_pattern "$title")" 2>/dev/null | grep -x "$id")" ]; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
          echo "the message box titled '$title' does not close"
          return 1
        fi
        sleep 0.1
      done
      sleep 0.3
      ;;
    expect_exit)
      local tries=50
      while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
          echo "the program is still running"
          return 1
        fi
        sleep 0.1
      done
      ended=1
      ;;
    expect_no_window)
      sleep 1
      if [ -n "$(find_window "$args")" ]; then
        echo "a window titled '$args' is open"
        return 1
      fi
      ;;
    close_window)
      local id
      id=$(find_window "$args")
      if [ -z "$id" ]; then
        echo "no window titled '$args' to close"
        return 1
      fi
      # A message box closes with its button (bottom centre, as Wine lays it out) or
      # with Return once its window has the focus.
      # shellcheck disable=SC2034 # set by getwindowgeometry, kept local
      local WINDOW X Y WIDTH HEIGHT SCREEN
      eval "$(xdotool getwindowgeometry --shell "$id")"
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 21)) sleep 0.1 click 1
      if ! wait_gone "$args" 2; then
        xdotool windowfocus "$id" 2>/dev/null
        xdotool key Return 2>/dev/null
        if ! wait_gone "$args" 3; then
          echo "the window titled '$args' does not close"
          return 1
        fi
      fi
      sleep 0.2
      ;;
    watch)
      watched=("$@")
      grab_region "$1" "$2" "$3" "$4" "$dir/watch-before.png"
      ;;
    expect_changed | expect_unchanged)
      if [ ${#watched[@]} -ne 4 ]; then
        echo "$verb without a watched region"
        return 1
      fi
      local least=${1:-20} changed
      grab_region "${watched[@]}" "$dir/watch-after.png"
      changed=$(compare -metric AE "$dir/watch-before.png" "$dir/watch-after.png" null: 2>&1)
      changed=${changed%%[!0-9]*}
      if [ "$verb" = expect_changed ] && [ "${changed:-0}" -lt "$least" ]; then
        echo "the region ${watched[*]} did not change ($changed pixels differ, wanted $least)"
        return 1
      fi
      if [ "$verb" = expect_unchanged ] && [ "${changed:-0}" -ne 0 ]; then
        echo "the region ${watched[*]} changed ($changed pixels differ)"
        return 1
      fi
      ;;
    expect_blank | expect_drawn)
      # expect_blank X Y W H: the client region is of one colour (nothing is drawn there);
      # expect_drawn X Y W H: it is not.
      local colours
      grab_region "$1" "$2" "$3" "$4" "$dir/.region.png"
      colours=$(identify -format '%k' "$dir/.region.png" 2>/dev/null)
      if [ "$verb" = expect_blank ] && [ "${colours:-0}" -ne 1 ]; then
        echo "the region $1 $2 $3 $4 is not blank ($colours colours)"
        return 1
      fi
      if [ "$verb" = expect_drawn ] && [ "${colours:-0}" -le 1 ]; then
        echo "nothing is drawn in the region $1 $2 $3 $4"
        return 1
      fi
      ;;
    expect_color)
      # expect_color X Y RRGGBB: the pixel at client point X, Y has about this colour.
      local got want=${3#\#}
      grab_region "$1" "$2" 1 1 "$dir/.pixel.png"
      got=$(convert "$dir/.pixel.png" -depth 8 -format '%[hex:u.p{0,0}]' info: 2>/dev/null)
      got=${got:0:6}
      if ! colour_near "$got" "$want"; then
        echo "the pixel at $1,$2 is #$got, wanted #$want"
        return 1
      fi
      ;;
    expect_output)
      local tries=30
      while ! grep -qF -- "$args" "$dir/stdout.txt" 2>/dev/null; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
          echo "the program did not print '$args'"
          return 1
        fi
        sleep 0.1
      done
      ;;
    shot)
      import -window "$wid" "$dir/$1.png"
      ;;
    screen)
      import -window root "$dir/$1.png"
      ;;
    *)
      echo "unknown step '$verb'"
      return 1
      ;;
  esac
}

# colour_near RRGGBB RRGGBB: each channel within 8 of the other.
colour_near() {
  [ ${#1} -eq 6 ] && [ ${#2} -eq 6 ] || return 1
  local i a b
  for i in 0 2 4; do
    a=$((16#${1:i:2}))
    b=$((16#${2:i:2}))
    [ $((a > b ? a - b : b - a)) -le 8 ] || return 1
  done
}

# run_check CHECK DIR: builds nothing (run_suite.sh did); starts the program, waits for its
# window, photographs it and plays the steps. Prints one PASS, SKIP or FAIL line and
# returns 0, 2 or 1 accordingly.
run_check() {
  local check=$1 name title exe pid line step number=0 need
  dir=$2
  name=$(basename "$check" .check)
  declare -gA flags
  load_flags "$check"

  while read -r need; do
    if ! flag_on "$need"; then
      echo "SKIP $name: needs '$need' (flag off in $(basename "$check"))"
      return 2
    fi
  done < <(sed -n 's/^[[:space:]]*requires[[:space:]]\{1,\}\([A-Za-z0-9_]*\).*/\1/p' "$check")

  title=$(check_value "$check" title)
  menu_height=0
  if grep -q '^[[:space:]]*menu[[:space:]]*$' "$check"; then
    menu_height=${KELVO_MENU_HEIGHT:-19}
  fi
  exe=$(cd "$dir" && find . -maxdepth 1 -name '*.exe' | head -1)
  if [ -z "$exe" ]; then
    echo "FAIL $name: the program was not built (log: $dir/build.log)"
    grep -E 'error|Error' "$dir/build.log" 2>/dev/null | head -n 12 | sed 's/^/    /'
    return 1
  fi

  (cd "$dir" && exec wine "$exe" >stdout.txt 2>stderr.txt) &
  pid=$!
  ended=0
  finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  }

  wid=$(wait_window "$title" "$window_timeout")
  if [ -z "$wid" ]; then
    echo "FAIL $name: no window titled '$title' within ${window_timeout}s"
    import -window root "$dir/screen.png" 2>/dev/null
    finish
    return 1
  fi
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  wx=$X wy=$Y cx=$X cy=$((Y + menu_height))
  watched=()

  sleep 0.7
  import -window "$wid" "$dir/window.png"
  if ! not_blank "$dir/window.png"; then
    echo "FAIL $name: the window's picture is blank ($dir/window.png)"
    finish
    return 1
  fi

  while IFS= read -r line || [ -n "$line" ]; do
    line=${line#"${line%%[![:space:]]*}"}
    case "$line" in
      '' | '#'* | title\ * | source\ * | exe\ * | flag\ * | requires\ * | readme\ * | menu) continue ;;
    esac
    number=$((number + 1))
    step=$line
    if [[ "$step" =~ ^\[([A-Za-z0-9_]+)\][[:space:]]*(.*)$ ]]; then
      if ! flag_on "${BASH_REMATCH[1]}"; then
        echo "  ($name: step $number skipped, flag ${BASH_REMATCH[1]} off: ${BASH_REMATCH[2]})"
        continue
      fi
      step=${BASH_REMATCH[2]}
    fi
    # Run in this shell (not a subshell), so that "watch" keeps its region for later steps.
    if ! run_step "$step" >"$dir/.step.txt" 2>&1; then
      echo "FAIL $name: step $number '$step': $(tr '\n' ' ' <"$dir/.step.txt")"
      import -window root "$dir/failure.png" 2>/dev/null
      finish
      return 1
    fi
    # After expect_exit the program has ended, as it should; no step may follow.
    [ "$ended" = 1 ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "FAIL $name: the program ended during step $number '$step'"
      finish
      return 1
    fi
  done <"$check"

  import -window root "$dir/screen.png" 2>/dev/null
  finish
  if [ "${KELVO_UPDATE_SCREENSHOTS:-0}" = 1 ]; then
    local shot
    shot=$(check_value "$check" readme)
    mkdir -p "$repo/docs/screenshots"
    convert "$dir/${shot:-window}.png" -strip -define png:compression-level=9 \
      "$repo/docs/screenshots/$name.png"
  fi
  echo "PASS $name"
}
