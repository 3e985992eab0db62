// Answers or hides what is still on screen of a cookie banner in one document, once the rules have had their turn.
//
// A banner is a fixed or sticky element that speaks of cookies, consent or privacy, in the document or its open shadow
// roots; a backdrop is a bare layer over the whole viewport, taken for a banner's when a banner has been seen on the
// page. `choice` is 'reject', 'minimal' or null (hide without clicking). Nothing else of the page is touched, so a
// page without a banner looks the same in every mode.
async ({choice, bannerSeen}) => {
    const width = innerWidth;
    const height = innerHeight;
    const speech = new RegExp(
        ['consent', 'gdpr', '\\bcookies?[- ](policy|settings|preferences|notice|banner|choices|statement)',
         '\\b(use|uses|using|set|sets|store|stores|place|places|serve|serves)\\b[^.]{0,40}\\bcookies',
         '\\bcookies?\\b[^.]{0,80}\\b(accept|agree|allow|reject|decline)', 'your privacy',
         'privacy (policy|settings|preferences|choices|center|centre|notice|statement)', 'tracking technolog',
         'personal (data|information)', 'similar technologies', 'datenschutz']
            .join('|'),
        'i');
    const naming = /cookie|consent|gdpr|\bcmp\b|privacy/i;
    const buttons = 'button,[role=button],a,input[type=button],input[type=submit]';
    const patterns = {
        reject: [
            /^(i )?(reject|decline|deny|refuse|disagree)( all| everything)?( the)?( optional| non-essential| additional)?( cookies)?$|^(no,? thanks|do not (accept|agree)|don'?t (accept|agree)|opt[- ]?out)$/i,
            /\b(reject|decline|deny|refuse|disagree)\b|\b(only|just) (the )?(strictly |technically )?(necessary|essential|required|functional)\b|\b(strictly |technically )?(necessary|essential|required|functional) (cookies )?only\b|continue without (accepting|agreeing|consent)|technically (required|necessary)/i,
        ],
        minimal: [
            /^((accept|allow|use|continue with|save)( only)? )?(the )?(strictly |technically )?(necessary|essential|required|minimal|functional)( cookies)?( only)?$|^only (the )?(strictly )?(necessary|essential|required)( cookies)?$/i,
            /\b(necessary|essential|required|minimal|functional)\b.*\bonly\b|\bonly\b.*\b(necessary|essential|required|minimal)\b|technically (required|necessary)|allow selection|save (my )?(preferences|settings|choices|selection)|confirm (my )?(choices|selection)/i,
        ],
    };
    patterns.minimal.push(...patterns.reject);
    const acknowledgement = /^(ok|okay|ok!|got it!?|i understand|understood|close|dismiss|×|✕|x)$/i;
    const decides = /accept|allow|agree|reject|decline|deny|refuse|necessary|essential|required|only/i;
    const aChoice = /accept|allow|agree|consent|reject|decline|deny|refuse|manage|settings|preferences|customi[sz]e|options|necessary|essential|only/i;

    const parentOf = e => e.parentNode instanceof ShadowRoot ? e.parentNode.host : e.parentElement;
    const within = (e, ancestor) => {
        for (; e; e = parentOf(e))
            if (e === ancestor)
                return true;
        return false;
    };
    const descendants = root => {
        const all = [];
        const walk = node => {
            for (const e of node.querySelectorAll('*')) {
                all.push(e);
                if (e.shadowRoot)
                    walk(e.shadowRoot);
            }
        };
        if (root.shadowRoot)
            walk(root.shadowRoot);
        walk(root);
        return all;
    };
    const textOf = (root, skipLinks) => {
        let text = '';
        const walk = node => {
            if (node.nodeType === Node.TEXT_NODE)
                text += node.data + ' ';
            if (node.nodeType === Node.ELEMENT_NODE
                && (/^(SCRIPT|STYLE|NOSCRIPT|TEMPLATE)$/.test(node.tagName) || (skipLinks && node.tagName === 'A')))
                return;
            if (node.shadowRoot)
                walk(node.shadowRoot);
            // What a shadow root shows in its slots is its host's own.
            const shown = node.tagName === 'SLOT' ? node.assignedNodes({flatten: true}) : [];
            for (const child of shown.length > 0 ? shown : node.childNodes)
                walk(child);
        };
        walk(root);
        return text.replace(/\s+/g, ' ').trim();
    };
    const opacityOf = e => {
        let opacity = 1;
        for (; e && opacity > 0.05; e = parentOf(e))
            opacity *= Number(getComputedStyle(e).opacity);
        return opacity;
    };
    const shows = e => {
        if (!e.isConnected)
            return false;
        const box = e.getBoundingClientRect();
        if (box.width < 2 || box.height < 2 || box.bottom <= 0 || box.right <= 0 || box.top >= height
            || box.left >= width)
            return false;
        const style = getComputedStyle(e);
        return style.display !== 'none' && style.visibility === 'visible' && opacityOf(e) > 0.05;
    };
    const labelOf = e => (e.value || e.textContent || e.getAttribute('aria-label') || e.title || '')
                             .replace(/\s+/g, ' ')
                             .trim();
    const namesOf = e => [e.id, e.getAttribute('class'), e.getAttribute('aria-label'), e.title].join(' ');

    // What a platform leaves after the choice, to change it later: a small floating button or link.
    const isTab = e => {
        const box = e.getBoundingClientRect();
        return box.width * box.height < width * height * 0.05 && box.width < width / 2 && textOf(e, false).length < 60;
    };
    const speaks = e => {
        const prose = textOf(e, true);
        if (prose.length > 5000)
            return false;
        const whole = textOf(e, false);
        const labels = descendants(e).filter(b => b.matches(buttons)).map(labelOf);
        const frames = descendants(e).filter(f => f.tagName === 'IFRAME').map(f => [f.src, f.name, namesOf(f)].join(' '));
        // A form or a newsletter may speak of privacy too, but offers no answer to a question of consent.
        const asks = labels.some(label => aChoice.test(label) || acknowledgement.test(label));
        return (speech.test(prose) && asks) || labels.some(label => /cookie|consent/i.test(label) && decides.test(label))
            || frames.some(frame => naming.test(frame)) || (isTab(e) && (speech.test(whole) || naming.test(whole)));
    };
    const isBackdrop = (e, style) => {
        const box = e.getBoundingClientRect();
        if (box.left > width * 0.05 || box.top > height * 0.05 || box.right < width * 0.95 || box.bottom < height * 0.95)
            return false;
        if (textOf(e, false).length > 2 || descendants(e).some(d => /^(IMG|VIDEO|CANVAS|SVG|IFRAME|PICTURE)$/i.test(d.tagName)))
            return false;
        const painted = !/^(transparent|rgba\(.*, 0\))$/.test(style.backgroundColor) || style.backgroundImage !== 'none'
            || (style.backdropFilter ?? 'none') !== 'none';
        const onTop = [[width * 0.02, height * 0.02], [width * 0.98, height * 0.98]].every(([x, y]) => {
            const hit = document.elementFromPoint(x, y);
            return hit && within(hit, e);
        });
        return painted && onTop;
    };
    const look = () => {
        // A frame may hold nothing but the banner, which its page places.
        const banners = window !== window.top && document.body && speaks(document.body) ? [document.body] : [];
        const backdrops = [];
        for (const e of descendants(document.documentElement)) {
            if (banners.some(banner => within(e, banner)) || backdrops.some(backdrop => within(e, backdrop)))
                continue;
            const style = getComputedStyle(e);
            const placed = style.position === 'fixed' || style.position === 'sticky';
            if (!(placed || style.position === 'absolute') || !shows(e))
                continue;
            if (placed && speaks(e))
                banners.push(e);
            else if (isBackdrop(e, style))
                backdrops.push(e);
        }
        return {banners, backdrops};
    };
    const answer = banner => {
        const offered = descendants(banner).filter(b => b.matches(buttons) && shows(b)).map(b => [b, labelOf(b)])
                            .filter(([, label]) => label.length <= 80);
        for (const pattern of patterns[choice]) {
            const found = offered.find(([, label]) => pattern.test(label));
            if (found)
                return found[0];
        }
        const acknowledgements = offered.filter(([, label]) => acknowledgement.test(label));
        if (acknowledgements.length > 0 && !offered.some(([, label]) => aChoice.test(label)))
            return acknowledgements[0][0];
        return null;
    };
    const hide = e => e.style.setProperty('display', 'none', 'important');
    // Looks again after each change of the document and at the end of each animation, and now and then for what
    // changes without telling, such as a shadow root.
    const until = (condition, seconds) => new Promise(resolve => {
        if (condition())
            return resolve();
        const events = ['transitionend', 'transitioncancel', 'animationend', 'animationcancel'];
        let done = false;
        const finish = () => {
            done = true;
            observer.disconnect();
            clearInterval(poll);
            clearTimeout(deadline);
            events.forEach(type => removeEventListener(type, check, true));
            resolve();
        };
        const check = () => done || (condition() && finish());
        const observer = new MutationObserver(check);
        observer.observe(document, {subtree: true, childList: true, attributes: true});
        events.forEach(type => addEventListener(type, check, true));
        const poll = setInterval(check, 50);
        const deadline = setTimeout(finish, seconds * 1000);
    });

    const first = look();
    let clicked = 0;
    if (choice) {
        const answered = first.banners.filter(banner => {
            const button = answer(banner);
            button?.click();
            return button;
        });
        clicked = answered.length;
        // A banner may fade out first, and on a busy machine begin to only a while after the click. The page's own
        // animations are none of ours where nothing was clicked.
        if (clicked > 0) {
            await until(() => answered.every(banner => !shows(banner)), 3);
            await until(() => !document.getAnimations().some(
                                  a => a.playState === 'running' && isFinite(a.effect?.getComputedTiming().endTime)),
                        2);
        }
    }
    const found = first.banners.length > 0 || clicked > 0;
    // Nothing has changed since the first look where nothing was clicked.
    const left = clicked > 0 ? look() : first;
    // An answered banner may have moved out of the viewport and left its shadow in it.
    first.banners.filter(banner => banner.isConnected).forEach(hide);
    left.banners.forEach(hide);
    if (found || bannerSeen || left.banners.length > 0)
        left.backdrops.forEach(hide);
    else
        left.backdrops.filter(backdrop => naming.test(namesOf(backdrop))).forEach(hide);
    if (found || bannerSeen) {
        for (const e of [document.documentElement, document.body].filter(Boolean)) {
            const style = getComputedStyle(e);
            if (style.overflowY === 'hidden' || style.overflowY === 'clip')
                e.style.setProperty('overflow-y', 'visible', 'important');
            if (style.position === 'fixed')
                e.style.setProperty('position', 'static', 'important');
        }
    }
    return {found: found || left.banners.length > 0 || left.backdrops.length > 0, clicked};
}
